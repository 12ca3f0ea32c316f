function Pad(Text: string; Size: Integer): string;
begin
  Result := Text;
  while Length(Result) < Size do Result := '0' + Result
end;

function Points: string;
var i: Integer;
begin
  for i := 1 to 7 do
    Result := Result + Format('<p>Point %d. Some <i>formatted</i> text.</p>', [i]);
end;

function Dates: Variant;
begin
  Result := FormatDateTime('dd.mm.yyyy hh:mm', EncodeDate(2024, 2, 28) + 2.5) + ' ' +
    IntToStr(YearOf(StrToDate('2021-05-06')) + DayOfWeek(EncodeDate(2024, 1, 7)));
end;

begin
  Pad(IntToStr(Round(2.5) + Round(3.5) + Trunc(-1.9) + Abs(-2)), 6);
  Points;
  Dates;
  FormatFloat('#,##0.00', RoundTo(1234.567, -2) + Max(2, 2.5) + Min(-1, 3) + Power(2, 3));
  if ValidFloat('1.5') and not ValidFloat('x') and VarIsNull(Null * 2 + 1) then
    NameCase('ivan PETROV');
end.
