-- xor: the operator on Lua 5.3+, the bit library on LuaJIT (values stay below 2^31)
local bxor = (bit and bit.bxor) or load("return function(a, b) return a ~ b end")()
local i, s = 0, 0
while i < 100000000 do
  s = bxor(s + i % 7, i)
  i = i + 1
end
print(s)
