// SHA-256 (FIPS 180-4) of a byte string.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

std::array<uint8_t, 32> SHA256(std::span<const uint8_t> 字节);
// The digest as 64 lowercase hexadecimal characters.
std::string 哈希SHA256(std::string_view 文本);
