local n = 600
local total = 0
local y = 0
while y < n do
  local x = 0
  while x < n do
    local cr = 2.0 * x / n - 1.5
    local ci = 2.0 * y / n - 1.0
    local zr, zi = 0.0, 0.0
    local k = 0
    while k < 50 and zr * zr + zi * zi < 4.0 do
      local t = zr * zr - zi * zi + cr
      zi = 2.0 * zr * zi + ci
      zr = t
      k = k + 1
    end
    total = total + k
    x = x + 1
  end
  y = y + 1
end
print(total)
