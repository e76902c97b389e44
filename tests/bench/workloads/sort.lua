-- x * 1103515245 exceeds 2^53, so LuaJIT's doubles would round: the product is
-- taken modulo 2^31 in two halves (1103515245 = 16838 * 2^16 + 20077)
local function step(x)
  return (x * 20077 + (x * 16838 % 32768) * 65536 + 12345) % 2147483648
end
local a, b = {}, {}
local x = 12345
local i = 0
while i < 1000000 do
  x = step(x)
  a[i + 1] = x
  b[i + 1] = x
  i = i + 1
end
table.sort(a)
table.sort(b, function(p, q) return q < p end)
print(a[1] .. " " .. a[1000000] .. " " .. b[1] .. " " .. b[1000000])
