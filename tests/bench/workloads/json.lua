-- A small JSON encoder and decoder in plain Lua (UTF-8 text, compact output)
local concat, byte, sub, find, format = table.concat, string.byte, string.sub, string.find, string.format

local escapes = { ['"'] = '\\"', ['\\'] = '\\\\', ['\n'] = '\\n', ['\r'] = '\\r', ['\t'] = '\\t' }
local function escape(c) return escapes[c] or format("\\u%04x", byte(c)) end

local encode_into
local function encode_into_impl(v, out, n)
  local t = type(v)
  if t == "table" then
    if v[1] ~= nil or next(v) == nil then
      n = n + 1; out[n] = "["
      for i = 1, #v do
        if i > 1 then n = n + 1; out[n] = "," end
        n = encode_into(v[i], out, n)
      end
      n = n + 1; out[n] = "]"
    else
      n = n + 1; out[n] = "{"
      local first = true
      for k, x in pairs(v) do
        if not first then n = n + 1; out[n] = "," end
        first = false
        n = encode_into(k, out, n)
        n = n + 1; out[n] = ":"
        n = encode_into(x, out, n)
      end
      n = n + 1; out[n] = "}"
    end
  elseif t == "string" then
    n = n + 1; out[n] = '"' .. v:gsub('[%c"\\]', escape) .. '"'
  elseif t == "number" then
    n = n + 1; out[n] = (v == math.floor(v) and v > -2^53 and v < 2^53) and format("%d", v) or format("%.17g", v)
  else
    n = n + 1; out[n] = tostring(v)
  end
  return n
end
encode_into = encode_into_impl

local function encode(v)
  local out = {}
  encode_into(v, out, 0)
  return concat(out)
end

local decode_value
local function skip(s, i) return (find(s, "[^ \t\r\n]", i)) or #s + 1 end

local unescapes = { b = "\b", f = "\f", n = "\n", r = "\r", t = "\t" }
local function decode_string(s, i)
  local j = i + 1
  local parts, n = nil, 0
  while true do
    local k = find(s, '["\\]', j)
    if not k then error("unterminated string") end
    if byte(s, k) == 34 then
      if not parts then return sub(s, i + 1, k - 1), k + 1 end
      n = n + 1; parts[n] = sub(s, j, k - 1)
      return concat(parts), k + 1
    end
    parts = parts or {}
    n = n + 1; parts[n] = sub(s, j, k - 1)
    local c = sub(s, k + 1, k + 1)
    if c == "u" then
      local cp = tonumber(sub(s, k + 2, k + 5), 16)
      if cp < 0x80 then n = n + 1; parts[n] = string.char(cp)
      elseif cp < 0x800 then n = n + 1; parts[n] = string.char(0xC0 + math.floor(cp / 64), 0x80 + cp % 64)
      else n = n + 1; parts[n] = string.char(0xE0 + math.floor(cp / 4096), 0x80 + math.floor(cp / 64) % 64, 0x80 + cp % 64) end
      j = k + 6
    else
      n = n + 1; parts[n] = unescapes[c] or c
      j = k + 2
    end
  end
end

function decode_value(s, i)
  i = skip(s, i)
  local c = byte(s, i)
  if c == 123 then -- {
    local obj = {}
    i = skip(s, i + 1)
    if byte(s, i) == 125 then return obj, i + 1 end
    while true do
      local k
      k, i = decode_string(s, skip(s, i))
      i = skip(s, i)
      if byte(s, i) ~= 58 then error("expected ':'") end
      obj[k], i = decode_value(s, i + 1)
      i = skip(s, i)
      c = byte(s, i)
      if c == 125 then return obj, i + 1 end
      if c ~= 44 then error("expected ',' or '}'") end
      i = i + 1
    end
  elseif c == 91 then -- [
    local arr, n = {}, 0
    i = skip(s, i + 1)
    if byte(s, i) == 93 then return arr, i + 1 end
    while true do
      n = n + 1
      arr[n], i = decode_value(s, i)
      i = skip(s, i)
      c = byte(s, i)
      if c == 93 then return arr, i + 1 end
      if c ~= 44 then error("expected ',' or ']'") end
      i = i + 1
    end
  elseif c == 34 then
    return decode_string(s, i)
  elseif find(s, "^true", i) then return true, i + 4
  elseif find(s, "^false", i) then return false, i + 5
  elseif find(s, "^null", i) then return nil, i + 4
  else
    local _, e = find(s, "^-?%d+%.?%d*[eE]?[-+]?%d*", i)
    if not e then error("bad value at " .. i) end
    return tonumber(sub(s, i, e)), e + 1
  end
end

local function decode(s) return (decode_value(s, 1)) end

-- length in characters: UTF-8 bytes that do not continue a sequence
local function ulen(s) local _, n = string.gsub(s, "[^\128-\191]", ""); return n end

local list = {}
local i = 0
while i < 100000 do
  list[i + 1] = { id = i, ["名"] = "n" .. i, ok = i % 2 == 0 }
  i = i + 1
end
local text = encode(list)
local back = decode(text)
local s = 0
for _, e in ipairs(back) do s = s + e.id end
print(ulen(text) .. " " .. #back .. " " .. s)
