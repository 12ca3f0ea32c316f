const Top = 2 * 5;
var i, s: Integer;
    t: string;
    a: array of string;
    m: array[1..2, 0..1] of Integer;
    c: Currency;
    v: Variant;
begin
  for i := 1 to 9 do begin if i = 2 then continue; if i = 5 then break; s := s + i end;
  for i := 3 downto 1 do t := t + IntToStr(i);
  while s < 20 do Inc(s);
  repeat Dec(s, 2) until s < 10;
  case 7 of 1, 2: t := 'a'; 3..Top: t := 'b'; else t := 'c' end;
  case 'x' of 'y': s := 1 else s := 2; end;
  SetLength(a, 3); a[2] := 'z'; t := a[High(a)] + IntToStr(Length(a));
  m[2, 1] := 5; m[1][0] := m[2, 1] * 6;
  t := 'audit'; Delete(t, 1, 2); Insert('e', t, 1); t[4] := 'T';
  c := 2 / 3;
  v := VarArrayCreate([0, 1], varCurrency); v[1] := c;
  try RaiseException('no'); s := 1 except t := ExceptionMessage end;
  try try s := 1 div 0 finally t := 'a' end except t := t + 'b' end;
  if (1 < 2) and not (2 <= 1) xor False then t := 'it''s' + #33 { note } (* note *) // note
end.
