-- Lua strings are immutable and `..` copies, so appends go to a buffer
local buf, n = {}, 0
local i = 0
while i < 1000000 do
  n = n + 1
  buf[n] = "x" .. (i % 10) .. ","
  i = i + 1
end
local s = table.concat(buf)
local parts, np, pos = {}, 0, 1
while true do
  local j = string.find(s, ",", pos, true)
  np = np + 1
  if not j then parts[np] = string.sub(s, pos); break end
  parts[np] = string.sub(s, pos, j - 1)
  pos = j + 1
end
print(#s .. " " .. #parts)
