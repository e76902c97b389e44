// Fixed tables of the lexer: keywords and one-byte punctuation.
#include <array>

#include "frontend/lexer_impl.h"

namespace 词法器 {
namespace {

struct 关键字项 {
  std::string_view 词;
  词种 种;
};

// For each kind its Chinese words first, then the English ones.
constexpr 关键字项 关键字表[] = {
    {"变量", 词种::KW_VAR},         {"var", 词种::KW_VAR},
    {"常量", 词种::KW_CONST},       {"const", 词种::KW_CONST},
    {"函数", 词种::KW_FUNC},        {"func", 词种::KW_FUNC},
    {"结构体", 词种::KW_STRUCT},    {"struct", 词种::KW_STRUCT},
    {"返回", 词种::KW_RETURN},      {"return", 词种::KW_RETURN},
    {"如果", 词种::KW_IF},          {"if", 词种::KW_IF},
    {"否则如果", 词种::KW_ELIF},    {"elif", 词种::KW_ELIF},
    {"否则", 词种::KW_ELSE},        {"else", 词种::KW_ELSE},
    {"真", 词种::KW_TRUE},          {"true", 词种::KW_TRUE},
    {"假", 词种::KW_FALSE},         {"false", 词种::KW_FALSE},
    {"nil", 词种::KW_NIL},          {"null", 词种::KW_NIL},
    {"与", 词种::KW_AND},           {"且", 词种::KW_AND},
    {"并且", 词种::KW_AND},         {"and", 词种::KW_AND},
    {"或", 词种::KW_OR},            {"or", 词种::KW_OR},
    {"非", 词种::KW_NOT},           {"not", 词种::KW_NOT},
    {"循环", 词种::KW_FOR},         {"for", 词种::KW_FOR},
    {"从", 词种::KW_FROM},          {"from", 词种::KW_FROM},
    {"到", 词种::KW_TO},            {"to", 词种::KW_TO},
    {"在", 词种::KW_IN},            {"in", 词种::KW_IN},
    {"当", 词种::KW_WHILE},         {"while", 词种::KW_WHILE},
    {"引入", 词种::KW_IMPORT},      {"import", 词种::KW_IMPORT},
    {"尝试", 词种::KW_TRY},         {"try", 词种::KW_TRY},
    {"选择", 词种::KW_SELECT},      {"select", 词种::KW_SELECT},
    {"捕捉", 词种::KW_CATCH},       {"catch", 词种::KW_CATCH},
    {"最终", 词种::KW_FINALLY},     {"finally", 词种::KW_FINALLY},
    {"跳出", 词种::KW_BREAK},       {"break", 词种::KW_BREAK},
    {"继续", 词种::KW_CONTINUE},    {"continue", 词种::KW_CONTINUE},
    {"启动", 词种::KW_GO},          {"go", 词种::KW_GO},
};
constexpr size_t 关键字数 = sizeof(关键字表) / sizeof(关键字表[0]);
// Adding or removing a word means changing this count too. Slots store the index as int8_t, so the
// table cannot grow past 128 entries.
static_assert(关键字数 == 56);

// This must match the 8 bits that 槽位 keeps. With 56 words in 256 slots there are always empty
// ones, so every probe ends.
constexpr size_t 槽数 = 256;

// Mixes both halves of the key with the length in bytes and keeps the top 8 bits, giving 0 to 255.
// Building and lookup must pass the same length or they would start at different slots.
constexpr size_t 槽位(词键 k, size_t 长) {
  return static_cast<size_t>(((k.低 ^ (k.高 * 0x9E3779B97F4A7C15ull) ^ 长) * 0xFF51AFD7ED558CCDull) >> 56);
}

// 项 maps a slot to an index in 关键字表, or -1 when empty; 键 holds the packed words under that same
// index.
struct 关键字槽表 {
  std::array<int8_t, 槽数> 项;
  std::array<词键, 关键字数> 键;
};

constexpr 关键字槽表 建关键字槽() {
  关键字槽表 t{};
  // Zero would mean the first keyword, so the slots are marked empty before anything is placed.
  for (auto& x : t.项) x = -1;
  for (size_t i = 0; i < 关键字数; ++i) {
    t.键[i] = 打包(关键字表[i].词);
    // On a collision the word moves to the next free slot, wrapping from 255 to 0.
    size_t h = 槽位(t.键[i], 关键字表[i].词.size());
    while (t.项[h] >= 0) h = (h + 1) % 槽数;
    t.项[h] = static_cast<int8_t>(i);
  }
  return t;
}
constexpr 关键字槽表 关键字槽 = 建关键字槽();

// Marks a byte that is no token by itself. It works as long as no kind entered below has the value
// 255.
constexpr uint8_t 无 = 0xFF;
constexpr std::array<uint8_t, 256> 建单字符表() {
  std::array<uint8_t, 256> t{};
  for (auto& x : t) x = 无;
  auto 设 = [&](char c, 词种 k) { t[static_cast<uint8_t>(c)] = static_cast<uint8_t>(k); };
  设('(', 词种::LP);
  设(')', 词种::RP);
  设('*', 词种::OP_STAR);
  设('+', 词种::OP_PLUS);
  设(',', 词种::COMMA);
  设('-', 词种::OP_MINUS);
  设('.', 词种::DOT);
  设('/', 词种::OP_SLASH);
  设(':', 词种::COLON);
  设('<', 词种::OP_LT);
  设('=', 词种::OP_ASSIGN);
  设('>', 词种::OP_GT);
  设('@', 词种::AT);
  设('[', 词种::LBR);
  设(']', 词种::RBR);
  设('{', 词种::LB);
  设('}', 词种::RB);
  设('!', 词种::OP_BANG);
  设('%', 词种::OP_PERCENT);
  设('&', 词种::OP_AMP);
  设('^', 词种::OP_CARET);
  设('|', 词种::OP_PIPE);
  设('~', 词种::OP_TILDE);
  return t;
}
constexpr std::array<uint8_t, 256> 单字符表 = 建单字符表();

}  // namespace

// Follows the same probe order as the building step. Nothing is ever removed from the table, so an
// empty slot proves the word absent; 种 is then left unchanged.
bool 查关键字(词键 k, size_t 长, 词种& 种) {
  for (size_t h = 槽位(k, 长); 关键字槽.项[h] >= 0; h = (h + 1) % 槽数) {
    int i = 关键字槽.项[h];
    if (关键字槽.键[i].低 == k.低 && 关键字槽.键[i].高 == k.高 && 关键字表[i].词.size() == 长) {
      种 = 关键字表[i].种;
      return true;
    }
  }
  return false;
}

bool 查关键字(std::string_view 词, 词种& 种) {
  // Lengths are in bytes, not characters. Words outside the keyword range are turned away before
  // they are packed.
  if (词.size() < 关键字最短 || 词.size() > 关键字最长) return false;
  return 查关键字(打包(词), 词.size(), 种);
}

bool 单字符(uint8_t b, 词种& 种) {
  // False leaves 种 untouched. Quotes and the backquote have no entry and end here too.
  if (单字符表[b] == 无) return false;
  种 = static_cast<词种>(单字符表[b]);
  return true;
}

}  // namespace 词法器
