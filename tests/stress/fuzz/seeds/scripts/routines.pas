var Calls: Integer;
    Names: array[1..3] of string;

function Factorial(N: Integer): Int64;
begin
  Inc(Calls);
  if N <= 1 then Result := 1 else Result := N * Factorial(N - 1)
end;

procedure Twice(var Target: Integer; Untouched: Integer = 3);
begin
  Target := Target * 2;
  Untouched := 0
end;

begin
  Calls := 50;
  Twice(Calls);
  Names[1] := 'Anna';
  Names[2] := UpperCase(Copy('одит', 2, 100));
  Names[3] := Format('%s|%5d|%.1f', ['a', Factorial(10), 2.25])
end.
