{ Первая программа: вывод приветствия }
program Hello;
begin
  writeln('Здравствуй, мир!');
end.
