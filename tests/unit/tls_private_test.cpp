// The TLS module's private helpers that no public function reaches by itself:
// certificate times, the DER accessors' corner cases, serial-number keys, RDN
// lists and the host-name text helpers.  A copy of the module text with its
// privacy marks dropped goes on the standard-library path of a scratch
// directory, and one generated program calls each helper; its output is
// compared line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tls_private_util.h"

namespace {

// Helpers of these cases, after the shared display helper.
const char* 助手 = R"(函数 B(s):
    返回 字节数组(解码十六进制(s))
函数 节(s, 位):
    返回 TLS.DER节点(B(s), 位)
)";

using TLS私有测试::例;

void 核对(const std::vector<例>& 表) { TLS私有测试::核对("", 助手, 表); }

const std::string 非法 = "错误 TLS:证书时间非法";
const std::string 过短 = "错误 TLS:证书时间过短";

}  // namespace

// Both layouts, the 2049/1950 pivot, fields that are not range-checked,
// ignored trailing text and the two failures.
TEST(TLS私有, CertificateTimes) {
  核对({
      {R"(TLS.时间转秒("250101000000Z"))", "1735689600"},
      {R"(TLS.时间转秒("2501011200Z"))", "1735732800"},
      {R"(TLS.时间转秒("25010112005"))", "1735732800"},
      {R"(TLS.时间转秒("491231235959Z"))", "2524607999"},
      {R"(TLS.时间转秒("500101000000Z"))", "-631152000"},
      {R"(TLS.时间转秒("20500101000000Z"))", "2524608000"},
      {R"(TLS.时间转秒("19700101000000Z"))", "0"},
      {R"(TLS.时间转秒("700101000000Z"))", "0"},
      {R"(TLS.时间转秒("99991231235959Z"))", "253402300799"},
      {R"(TLS.时间转秒("991231235960Z"))", "946684800"},
      {R"(TLS.时间转秒("251231246060Z"))", "1767229260"},
      {R"(TLS.时间转秒("250001000000Z"))", "1733011200"},
      {R"(TLS.时间转秒("251301000000Z"))", "1767225600"},
      {R"(TLS.时间转秒("250100000000Z"))", "1735603200"},
      {R"(TLS.时间转秒("250132000000Z"))", "1738368000"},
      {R"(TLS.时间转秒("20250101120000.123Z"))", "1735732800"},
      {R"(TLS.时间转秒("20250101120000+0100"))", "1735732800"},
      {R"(TLS.时间转秒("202501011200Z"))", "1641172320"},
      {R"(TLS.时间转秒("250101120000+0100"))", 非法},
      {R"(TLS.时间转秒("2501011200+0100"))", 非法},
      {R"(TLS.时间转秒("2X0101000000Z"))", 非法},
      {R"(TLS.时间转秒("250101000000z"))", "1735689600"},
      {R"(TLS.时间转秒("2501011200"))", 过短},
      {R"(TLS.时间转秒(""))", 过短},
      {R"(TLS.整商(7, 2))", "3"},
      {R"(TLS.整商(-7, 2))", "-3"},
      {R"(TLS.整商(7, 0))", "错误 除以零"},
  });
}

// The reader's corner cases that a certificate cannot carry to the accessors.
TEST(TLS私有, DerAccessors) {
  核对({
      {R"(节("0500", 0))", "{标:5,起:0,值:2,长:0,尾:2}"},
      {R"(节("3003020105", 2))", "{标:2,起:2,值:4,长:1,尾:5}"},
      {R"(TLS.DER原文(B("3003020105"), 节("3003020105", 2)))", "020105"},
      {R"(TLS.DER内容(B("3003020105"), 节("3003020105", 2)))", "05"},
      {R"(节("", 0))", "错误 TLS:DER 截断"},
      {R"(节("3000", 1))", "错误 TLS:DER 截断"},
      {R"(节("3000", -1))", "错误 TLS:DER 截断"},
      {R"(节("0481050000000000", 0))", "{标:4,起:0,值:3,长:5,尾:8}"},
      {R"(节("048200050000000000", 0))", "{标:4,起:0,值:4,长:5,尾:9}"},
      {R"(节("048400000001aa", 0))", "{标:4,起:0,值:6,长:1,尾:7}"},
      {R"(节("1f8101aa", 0))", "{标:31,起:0,值:3,长:1,尾:4}"},
      {R"(节("3001000000", 0))", "{标:48,起:0,值:2,长:1,尾:3}"},
      {R"(TLS.DER节点("3000", 0))", "错误 类型不支持"},
      {R"(TLS.DER取整数(B("0203000005"), 节("0203000005", 0)))", "05"},
      {R"(TLS.DER取整数(B("020100"), 节("020100", 0)))", "00"},
      {R"(TLS.DER取整数(B("0200"), 节("0200", 0)))", "00"},
      {R"(TLS.DER取整数(B("020180"), 节("020180", 0)))", "80"},
      {R"(TLS.DER取整数(B("020200ff"), 节("020200ff", 0)))", "ff"},
      {R"(TLS.DER取整数(B("030100"), 节("030100", 0)))", "错误 TLS:DER 期待 INTEGER"},
      {R"(TLS.DER取正整数(B("0200"), 节("0200", 0)))", "错误 TLS:DER 期待正整数"},
      {R"(TLS.DER取正整数(B("040100"), 节("040100", 0)))", "错误 TLS:DER 期待正整数"},
      {R"(TLS.DER取正整数(B("020180"), 节("020180", 0)))", "错误 TLS:DER INTEGER 为负数"},
      {R"(TLS.DER取正整数(B("02020080"), 节("02020080", 0)))", "80"},
      {R"(TLS.DER整数转整(B("0200"), 节("0200", 0)))", "0"},
      {R"(TLS.DER整数转整(B("0201ff"), 节("0201ff", 0)))", "255"},
      {R"(TLS.DER整数转整(B("02020100"), 节("02020100", 0)))", "256"},
      {R"(TLS.DER整数转整(B("0209007fffffffffffffff"), 节("0209007fffffffffffffff", 0)))", "9223372036854775807"},
      {R"(TLS.DER整数转整(B("02088000000000000000"), 节("02088000000000000000", 0)))", "错误 整数溢出"},
      {R"(TLS.DER整数转整(B("0500"), 节("0500", 0)))", "错误 TLS:DER 期待 INTEGER"},
      {R"(TLS.DER取OID(B("0600"), 节("0600", 0)))", ""},
      {R"(TLS.DER取OID(B("020100"), 节("020100", 0)))", "错误 TLS:DER 期待 OID"},
  });
}

// The extensions block read straight: a last Extension that holds only its
// OID takes the bytes after the Extensions SEQUENCE as its value.
TEST(TLS私有, ExtensionWalkPastTheBlock) {
  const std::string 记 = R"({"主体密钥标识": ""})";
  核对({
      {"TLS.解析证书扩展(" + 记 + R"(, H("300730050603551d0e0403040199"))["主体密钥标识"])", "99"},
      {"TLS.解析证书扩展(" + 记 + R"(, H("300730050603551d0e"))["主体密钥标识"])", "错误 TLS:DER 截断"},
  });
}

// Serial keys drop leading zero bytes only; RDN lists keep whole encodings.
TEST(TLS私有, SerialKeysAndRdnLists) {
  核对({
      {R"(TLS.序列号键(""))", "00", true},
      {R"(TLS.序列号键(H("00")))", "00", true},
      {R"(TLS.序列号键(H("0000")))", "00", true},
      {R"(TLS.序列号键(H("0080")))", "80", true},
      {R"(TLS.序列号键(H("80")))", "80", true},
      {R"(TLS.序列号键(H("000001")))", "01", true},
      {R"(TLS.序列号键(H("0100")))", "0100", true},
      {R"(TLS.序列号键(H("ff01")))", "ff01", true},
      {R"(TLS.序列号键(H("0abc")))", "0abc", true},
      {R"(TLS.名称RDN列表(""))", "[]"},
      {R"(TLS.名称RDN列表(H("30")))", "[]"},
      {R"(TLS.名称RDN列表(H("3100")))", "[]"},
      {R"(TLS.名称RDN列表(H("3000")))", "[]"},
      {R"(TLS.名称RDN列表(H("300e3105300306015531053003060199")))", "[31053003060155,31053003060199]"},
      {R"(TLS.名称RDN列表(H("30810e3105300306015531053003060199")))", "[31053003060155,31053003060199]"},
      {R"(TLS.名称RDN列表(H("300731053003060155ffff")))", "[31053003060155]"},
      {R"(TLS.名称RDN列表(H("3080")))", "错误 TLS:DER 不允许不定长"},
      {R"(TLS.名称RDN列表(H("300531")))", "错误 TLS:DER 越界"},
      {R"(TLS.名称RDN列表(H("300131")))", "错误 TLS:DER 截断"},
      {R"(TLS.名称RDN列表(H("308201")))", "错误 下标越界:3(长度 3)"},
  });
}

// Only ASCII capitals change; counts and the final dot work on bytes.
TEST(TLS私有, HostNameText) {
  核对({
      {R"(TLS.小写ASCII(""))", ""},
      {R"(TLS.小写ASCII("WWW.Ex-1.COM*@[Z"))", "7777772e65782d312e636f6d2a405b7a"},
      {R"(TLS.小写ASCII(H("c38442")))", "c38462"},
      {R"(TLS.去尾点(""))", ""},
      {R"(TLS.去尾点("."))", ""},
      {R"(TLS.去尾点("a.."))", "612e"},
      {R"(TLS.去尾点("ab"))", "6162"},
      {R"(TLS.点计数(""))", "0"},
      {R"(TLS.点计数("*.a.b"))", "2"},
      {R"(TLS.星号计数("*.a.b"))", "1"},
      {R"(TLS.星号计数("a*b*"))", "2"},
      {R"(TLS.点计数("测.试"))", "1"},
      {R"(TLS.星号计数("测试"))", "0"},
  });
}
