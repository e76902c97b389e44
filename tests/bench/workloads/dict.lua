local d = {}
local i = 0
while i < 1000000 do
  d["k" .. i] = i
  i = i + 1
end
local s = 0
i = 0
while i < 1000000 do
  s = s + d["k" .. i]
  i = i + 1
end
-- a hash table has no stored size in Lua
local n = 0
for _ in pairs(d) do n = n + 1 end
print(n .. " " .. s)
