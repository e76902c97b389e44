// Private functions of the TLS module's chain validation that the public
// functions reach only through whole certificates: name matchers and their
// tables, host names, validity and usage checks on hand-built records, name
// constraints, OCSP reading corners, OCSP time windows, chunked bodies and
// CRL addresses.  A copy of the module text with its privacy marks dropped
// goes on the standard-library path of a scratch directory, and one generated
// program evaluates each expression; its output is compared line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tls_private_util.h"

namespace {

const char* 助手 = R"(函数 项(种, 值):
    返回 {"类": 种, "值": 值}
函数 约(允许, 排除):
    返回 {"允许": 允许, "排除": 排除}
函数 证书(dns, ip, 邮件, uri, cn, 主体):
    返回 {"SAN": {"DNS": dns, "IP": ip, "邮件": 邮件, "URI": uri}, "主体CN": cn, "主体": 主体}
函数 主机证书(dns, ip, 有SAN, cn):
    返回 {"SAN": {"DNS": dns, "IP": ip, "邮件": [], "URI": []}, "有SAN": 有SAN, "主体CN": cn}
函数 期(生效, 失效):
    返回 {"生效": 生效, "失效": 失效, "主体CN": "x"}
函数 用途(有基本, ca, 有用法, 签名, 签证, 有扩展, 扩展):
    返回 {"有基本约束": 有基本, "CA": ca, "有密钥用法": 有用法, "密钥用法": {"数字签名": 签名, "签证书": 签证}, "有扩展密钥用法": 有扩展, "扩展密钥用法": 扩展, "主体CN": "x"}
函数 单(此, 下):
    返回 {"成功": 真, "状态": 0, "tbs": "", "算法": "", "签名": "", "应名": "", "应键": "", "单": [{"哈希": "SHA1", "名哈": "", "键哈": "", "序列": H("01"), "态": "good", "此": 此, "下": 下}], "证": []}
函数 空单():
    变量 r = 单("", "")
    r["单"] = []
    返回 r
函数 叶():
    返回 {"序列号": H("0001")}
函数 夹具(名):
    返回 读文件(夹具目录 + 名)
函数 中():
    返回 TLS.解析证书(夹具("中.der"))
函数 中CRL():
    返回 TLS.解析CRL(夹具("中.crl.der"))
函数 此秒():
    返回 TLS.时间转秒(中CRL()["此"])
函数 下秒():
    返回 TLS.时间转秒(中CRL()["下"])
函数 改签名():
    变量 r = 中CRL()
    r["tbs"] = r["tbs"] + "x"
    返回 r
)";

using TLS私有测试::例;

void 核对(const std::vector<例>& 表) {
  TLS私有测试::核对(std::string("常量 夹具目录 = \"") + TOVIK_SOURCE_DIR "/tests/programs/TLS验证/证书/\"\n", 助手, 表);
}

// DER length octets of n content bytes, as hexadecimal.
std::string 长(size_t n) {
  char b[16];
  if (n < 128)
    std::snprintf(b, sizeof b, "%02zx", n);
  else
    std::snprintf(b, sizeof b, "81%02zx", n);
  return b;
}

// A whole DER element from its tag and content, both hexadecimal.
std::string 元(const std::string& 标, const std::string& 内容) { return 标 + 长(内容.size() / 2) + 内容; }

// A pair of byte strings for a matcher: the constraint, then the name.
std::string 配(const char* 函, const std::string& 甲, const std::string& 乙) {
  return std::string("TLS.") + 函 + "(\"" + 甲 + "\", \"" + 乙 + "\")";
}

}  // namespace

// The wildcard stands for exactly one whole leftmost label of a name with at
// least three labels; one trailing dot and ASCII case do not count.
TEST(TLS验证私有, HostNames) {
  std::vector<例> 表;
  const std::vector<std::vector<std::string>> 名 = {
      {"*.b.c", "a.b.c", "真"},   {"*.b.c", "b.c", "假"},     {"*.b.c", ".b.c", "假"},
      {"*.b.c", "x.a.b.c", "假"}, {"*.c", "a.c", "假"},       {"f*.b.c", "fa.b.c", "假"},
      {"*.*.b.c", "a.a.b.c", "假"}, {"f*.b.c", "f*.b.c", "真"}, {"a.b.c", "A.B.C", "真"},
      {"a.b.c", "a.b.c.", "真"},  {"*.B.C.", "a.b.c", "真"},  {"a.b.c", "a.b.c..", "假"},
  };
  for (const auto& p : 名) 表.push_back({配("名称匹配", p[0], p[1]), p[2]});
  // only A-Z fold: capital E with acute stays apart from the small one
  表.push_back({"TLS.名称匹配(H(\"c3892e622e63\"), H(\"c3a92e622e63\"))", "假"});
  const std::vector<std::vector<std::string>> 址 = {
      {"192.168.001.010", "[192,168,1,10]"}, {"0.0.0.0", "[0,0,0,0]"}, {"255.255.255.255", "[255,255,255,255]"},
      {"256.0.0.1", "假"}, {"1.2.3", "假"}, {"1.2.3.4.5", "假"}, {"1..2.3", "假"}, {".1.2.3", "假"},
      {"1.2.3.4.", "假"}, {"0001.2.3.4", "假"}, {" 1.2.3.4", "假"}, {"1.2.3.4:443", "假"}, {"::1", "假"}, {"", "假"},
  };
  for (const auto& p : 址) 表.push_back({"TLS.IPv4字节(\"" + p[0] + "\")", p[1]});
  // SAN first; with a SAN only an IPv4 entry can still match; CN only without SAN
  const std::string ip = "H(\"c0000201\")";
  表.push_back({"TLS.主机匹配(主机证书([], [" + ip + "], 真, \"x\"), \"192.0.2.1\")", "真"});
  表.push_back({"TLS.主机匹配(主机证书([], [" + ip + "], 真, \"x\"), \"192.0.2.1.\")", "假"});
  表.push_back({"TLS.主机匹配(主机证书([], [], 真, \"192.0.2.1\"), \"192.0.2.1\")", "假"});
  表.push_back({"TLS.主机匹配(主机证书([], [], 假, \"192.0.2.1\"), \"192.0.2.1\")", "真"});
  表.push_back({"TLS.主机匹配(主机证书([\"192.0.2.1\"], [], 真, \"\"), \"192.0.2.1\")", "真"});
  表.push_back({"TLS.主机匹配(主机证书([], [H(\"00000000000000000000000000000001\")], 真, \"\"), \"::1\")", "假"});
  表.push_back({"TLS.主机匹配(主机证书([], [], 真, \"a.b.c\"), \"a.b.c\")", "假"});
  核对(表);
}

// The DNS, mail, URI-host, IP and directory-name tables of the subtree matchers.
TEST(TLS验证私有, SubtreeMatchers) {
  std::vector<例> 表;
  const std::vector<std::vector<std::string>> dns = {
      {"b.c", "b.c", "真"},     {"b.c", "B.C", "真"},     {"b.c", "b.c.", "真"},   {"b.c", "a.b.c", "真"},
      {"b.c", "x.a.b.c", "真"}, {"b.c", "*.b.c", "真"},   {"b.c", "ab.c", "假"},   {"b.c", "xab.c", "假"},
      {"b.c", ".b.c", "假"},    {"b.c", "c", "假"},       {"b.c", "b.c.d", "假"},  {"b.c", "b.c..", "假"},
      {"b.c.", "a.b.c", "真"},  {".b.c", ".b.c", "真"},   {".b.c", "a..b.c", "真"}, {".b.c", "a.b.c", "假"},
      {"", "", "真"},           {"", "a..", "真"},        {"", "a.b", "假"},
  };
  for (const auto& p : dns) 表.push_back({配("DNS在内", p[0], p[1]), p[2]});
  const std::vector<std::vector<std::string>> 邮 = {
      {"b.c", "x@b.c", "真"},  {"b.c", "x@B.C", "真"},   {"b.c", "x@b.c.", "真"}, {"b.c", "x@a.b.c", "真"},
      {"b.c", "x@ab.c", "假"}, {".b.c", "x@b.c", "假"},  {".b.c", "x@a.b.c", "假"}, {"u@b.c", "U@B.C", "真"},
      {"u@b.c", "u@a.b.c", "假"}, {"u@b.c", "u@b.c.", "假"}, {"b.c", "b.c", "假"}, {"b.c", "", "假"},
      {"b.c", "a@x@b.c", "真"},
  };
  for (const auto& p : 邮) 表.push_back({配("邮件在内", p[0], p[1]), p[2]});
  const std::vector<std::vector<std::string>> uri = {
      {"ldap://h.b.c:389/x?y#z", "h.b.c"}, {"ldap://h.b.c", "h.b.c"}, {"h.b.c/x", "h.b.c"}, {"h.b.c", "h.b.c"},
      {"urn:x:y", "urn"}, {"ldap://[::1]/", "["}, {"a://b://c", "b"}, {"ldap://", ""}, {"", ""},
      {"http://u@h.b.c/", "u@h.b.c"},
  };
  for (const auto& p : uri) 表.push_back({"TLS.URI主机(\"" + p[0] + "\")", p[1], true});
  const std::vector<std::vector<std::string>> ip = {
      {"0a000000ff000000", "0a010203", "真"}, {"0a000000ff000000", "0b000001", "假"},
      {"0a010203ff000000", "0a090909", "真"}, {"0000000000000000", "01020304", "真"},
      {"0a000000ff000000", "0a0102030a010203", "假"}, {"01020304", "01020304", "假"},
      {"", "", "假"}, {"0a000000ff00000000", "0a010203", "假"},
      {"0a000000f0ff0000", "0aff0000", "假"}, {"0a000000f0ff0000", "05000000", "真"},
      {"20010db8000000000000000000000000ffffffffffffffff0000000000000000", "20010db800000000ffffffffffffffff", "真"},
      {"20010db8000000000000000000000000ffffffffffffffff0000000000000000", "20010db800000001ffffffffffffffff", "假"},
      {"20010db8000000000000000000000000ffffffffffffffff0000000000000000", "20010db8", "假"},
  };
  for (const auto& p : ip) 表.push_back({"TLS.IP在内(H(\"" + p[0] + "\"), H(\"" + p[1] + "\"))", p[2]});
  // names as RDN lists: C=AA, O=BB, OU=DD, CN=CC; a UTF8String differs from a PrintableString
  const std::string C = "310b3009060355040613024141", O = "310b3009060355040a13024242",
                    OU = "310b3009060355040b13024444", CN = "310b3009060355040313024343",
                    OE = "310b3009060355040a13024545", O8 = "310b3009060355040a0c024242";
  const std::string 约CO = 元("30", C + O);
  for (const auto& p : std::vector<std::vector<std::string>>{
           {约CO, 元("30", C + O), "真"},
           {约CO, 元("30", C + O + OU + CN), "真"},
           {约CO, 元("30", C + OE + CN), "假"},
           {约CO, 元("30", C), "假"},
           {约CO, 元("30", O + C + CN), "假"},
           {约CO, 元("30", C + O8 + CN), "假"},
           {"3000", 元("30", C + O + CN), "假"},
           {约CO, "3000", "假"},
           {元("31", C + O), 元("30", C + O + CN), "假"},
           {"30", 元("30", C + O + CN), "假"},
           {约CO, "3080", "错误 TLS:DER 不允许不定长"}})
    表.push_back({"TLS.DN在内(H(\"" + p[0] + "\"), H(\"" + p[1] + "\"))", p[2], p[2].rfind("错误", 0) == 0});
  核对(表);
}

// Excluded items first in the CA's order, then permitted kinds DNS, IP, mail,
// URI, directory; without SAN DNS names the CN stands in for them.
TEST(TLS验证私有, NameConstraints) {
  const std::string 空名 = "H(\"3000\")";
  auto 查 = [&](const std::string& 约束, const std::string& 证) { return "TLS.名称约束检查(" + 约束 + ", " + 证 + ")"; };
  const std::string cn证 = "证书([], [], [], [], \"a.b.c\", " + 空名 + ")";
  const std::string 无名证 = "证书([], [], [], [], \"\", " + 空名 + ")";
  const std::string 全证 = "证书([\"a.b.c\"], [H(\"0a010203\")], [\"m@b.c\", \"n@x.y\"], [\"http://h.b.c/\", \"http://h.x.y/\"], \"out.y\", " + 空名 + ")";
  const std::string ip证 = "证书([], [H(\"0a010203\"), H(\"0b010203\")], [], [], \"out.y\", " + 空名 + ")";
  const std::string 允DNS = "约([项(\"DNS\", \"b.c\")], [])";
  const std::string 排DNS = "约([], [项(\"DNS\", \"b.c\")])";
  const std::string 允IP = "约([项(\"IP\", H(\"0a000000ff000000\"))], [])";
  核对({
      {查("约([], [])", 全证), "假"},
      {查(允DNS, 无名证), "假"},
      {查(允DNS, cn证), "假"},
      {查(排DNS, cn证), "错误 TLS:名称约束排除了 DNS 名(a.b.c)", true},
      {查("约([项(\"DNS\", \"x.y\")], [])", cn证), "错误 TLS:DNS 名不在名称约束允许范围(a.b.c)", true},
      {查("约([项(\"DNS\", \"x.y\")], [])", 全证), "错误 TLS:DNS 名不在名称约束允许范围(a.b.c)", true},
      {查(允DNS, ip证), "错误 TLS:DNS 名不在名称约束允许范围(out.y)", true},
      {查("约([项(\"DNS\", \"b.c\")], [项(\"DNS\", \"a.b.c\")])", 全证), "错误 TLS:名称约束排除了 DNS 名(a.b.c)", true},
      {查("约([项(\"IP\", H(\"0b000000ff000000\"))], [项(\"DNS\", \"x.z\"), 项(\"DNS\", \"b.c\")])", 全证),
       "错误 TLS:名称约束排除了 DNS 名(a.b.c)", true},
      {查(允IP, ip证), "错误 TLS:IP 地址不在名称约束允许范围", true},
      {查("约([], [项(\"IP\", H(\"0b000000ff000000\"))])", ip证), "错误 TLS:名称约束排除了该 IP 地址", true},
      {查("约([项(\"邮件\", \"b.c\")], [])", 全证), "假"},
      {查("约([项(\"邮件\", \"q.r\")], [])", 全证), "错误 TLS:邮件名不在名称约束允许范围", true},
      {查("约([], [项(\"邮件\", \"x.y\")])", 全证), "错误 TLS:名称约束排除了邮件名(n@x.y)", true},
      {查("约([项(\"URI\", \"b.c\")], [])", 全证), "错误 TLS:URI 主机不在名称约束允许范围", true},
      {查("约([项(\"URI\", \"b.c\"), 项(\"URI\", \"ldap://x.y:1/\")], [])", 全证), "假"},
      {查("约([], [项(\"URI\", \"http://x.y/\")])", 全证), "错误 TLS:名称约束排除了 URI 主机", true},
      {查("约([项(\"目录\", H(\"300d310b3009060355040613024141\"))], [])", 全证),
       "错误 TLS:证书主体 DN 不在名称约束允许范围", true},
      {查("约([], [项(\"目录\", H(\"3000\"))])", 全证), "假"},
      {查("约([项(\"DNS\", \"b.c\")], [])", 全证), "假"},
      {"TLS.有约束类([项(\"IP\", \"\"), 项(\"DNS\", \"\")], \"DNS\")", "真"},
      {"TLS.有约束类([], \"DNS\")", "假"},
      {"TLS.约束类中命中([项(\"IP\", \"b.c\"), 项(\"DNS\", \"b.c\")], \"DNS\", [\"q\", \"a.b.c\"], TLS.DNS在内)", "真"},
      {"TLS.约束类中命中([项(\"IP\", \"b.c\")], \"DNS\", [\"a.b.c\"], TLS.DNS在内)", "假"},
  });
}

// Both ends of the validity period belong to it; usage checks on records.
TEST(TLS验证私有, ValidityAndUsage) {
  核对({
      {"TLS.检查时间(期(\"250101000000Z\", \"250102000000Z\"), 1735689600)", "假"},
      {"TLS.检查时间(期(\"250101000000Z\", \"250102000000Z\"), 1735689599)", "错误 TLS:证书尚未生效(x)", true},
      {"TLS.检查时间(期(\"250101000000Z\", \"250102000000Z\"), 1735776000)", "假"},
      {"TLS.检查时间(期(\"250101000000Z\", \"250102000000Z\"), 1735776001)", "错误 TLS:证书已过期(x)", true},
      {"TLS.检查时间(期(\"250102000000Z\", \"250101000000Z\"), 1735700000)", "错误 TLS:证书尚未生效(x)", true},
      {"TLS.检查时间(期(\"250102000000Z\", \"250101000000Z\"), 1735776000)", "错误 TLS:证书已过期(x)", true},
      {"TLS.检查时间(期(\"250101000000Z\", \"25010X000000Z\"), 0)", "错误 TLS:证书时间非法", true},
      {"TLS.检查叶用途(用途(假, 假, 假, 假, 假, 假, []))", "假"},
      {"TLS.检查叶用途(用途(真, 假, 假, 假, 假, 假, []))", "假"},
      {"TLS.检查叶用途(用途(真, 真, 假, 假, 假, 假, []))", "错误 TLS:服务器叶证书被标为 CA", true},
      {"TLS.检查叶用途(用途(假, 假, 真, 假, 真, 假, []))", "错误 TLS:叶证书 KeyUsage 不允许数字签名", true},
      {"TLS.检查叶用途(用途(假, 假, 假, 假, 假, 真, []))", "错误 TLS:叶证书未包含 serverAuth 用途", true},
      {"TLS.检查叶用途(用途(假, 假, 假, 假, 假, 真, [\"2b06010505070302\"]))", "错误 TLS:叶证书未包含 serverAuth 用途", true},
      {"TLS.检查叶用途(用途(假, 假, 假, 假, 假, 真, [\"551d2500\"]))", "假"},
      {"TLS.检查叶用途(用途(假, 假, 假, 假, 假, 真, [\"2b06010505070302\", \"2b06010505070301\"]))", "假"},
      {"TLS.检查中间用途(用途(假, 假, 假, 假, 假, 假, []))", "错误 TLS:中间证书缺少 CA:TRUE(x)", true},
      {"TLS.检查中间用途(用途(真, 假, 假, 假, 假, 假, []))", "错误 TLS:中间证书缺少 CA:TRUE(x)", true},
      {"TLS.检查中间用途(用途(真, 真, 假, 假, 假, 真, [\"2b06010505070302\"]))", "假"},
      {"TLS.检查中间用途(用途(真, 真, 真, 真, 假, 假, []))", "错误 TLS:中间证书 KeyUsage 不允许签证书", true},
  });
}

// OCSP corners that no openssl response carries, and the response time window.
TEST(TLS验证私有, OcspReadingAndTimes) {
  // an OCSPResponse whose BasicOCSPResponse holds the given ResponseData and signature BIT STRING
  auto 响应 = [](const std::string& 数据, const std::string& 签) {
    const std::string 基 = 元("30", 数据 + "300d06092a864886f70d01010b0500" + 签);
    const std::string 字节 = 元("a0", 元("30", "06092b0601050507300101" + 元("04", 基)));
    return "TLS.解析OCSP(H(\"" + 元("30", "0a0100" + 字节) + "\"))";
  };
  // ResponseData: version, responder by key, producedAt, one SingleResponse with the given status and tail
  auto 数据 = [](const std::string& 态尾) {
    const std::string id = 元("30", "300906052b0e03021a0500" "0400" "0400" "020101");
    const std::string 列 = 元("30", 元("30", id + 态尾));
    return 元("30", "a003020100" "a2060404aabbccdd" "180f32303236303130313030303030305a" + 列);
  };
  const std::string 此 = "180f32303236303130313030303030305a";  // 20260101000000Z
  const std::string 好 = "8000" + 此;
  核对({
      {响应(数据(好), "030100") + "[\"签名\"]", ""},
      {响应(数据(好), "03020011") + "[\"签名\"]", "11"},
      {响应(数据(好), "03020011") + "[\"单\"][0][\"下\"]", ""},
      {响应(数据(好), "03020011") + "[\"应键\"]", "aabbccdd"},
      {响应(数据(好), "03020011") + "[\"单\"][0][\"哈希\"]", "SHA1", true},
      {响应(数据(好), "0300"), "错误 TLS:OCSP 签名 BIT STRING 为空", true},
      {响应(数据(好), "03020100"), "错误 TLS:OCSP 签名 BIT STRING 未对齐", true},
      {响应(数据("8100" + 此), "03020011"), "错误 TLS:OCSP certStatus 格式错误", true},
      {响应(数据("8200" + 此), "03020011") + "[\"单\"][0][\"态\"]", "unknown", true},
      {响应(数据("a100" + 此), "03020011") + "[\"单\"][0][\"态\"]", "revoked", true},
      {响应(数据(好 + "a011" + 此), "03020011") + "[\"单\"][0][\"下\"]", "20260101000000Z", true},
      {响应(数据(好 + 此), "03020011") + "[\"单\"][0][\"下\"]", ""},
      {响应(数据(好 + "a003020101"), "03020011") + "[\"单\"][0][\"下\"]", ""},
      {"TLS.解析OCSP(H(\"30030a0101ffff\"))", "错误 TLS:OCSP 响应不是 DER SEQUENCE", true},
      {"TLS.解析OCSP(H(\"30030a0101\"))", "{成功:假,状态:1}"},
      {"TLS.解析OCSP(H(\"30040a020001\"))", "{成功:假,状态:1}"},
      {"TLS.解析OCSP(H(\"30020a00\"))", "{成功:假,状态:0}"},
      {"TLS.解析OCSP(H(\"30070a0100a0023000\"))", "错误 TLS:DER 截断", true},
      {"TLS.解析OCSP(H(\"30090a0100a00430020600\"))", "{成功:假,状态:0}"},
      {"TLS.解析OCSP(H(\"30140a0100a00f300d06092b06010505073001010500\"))", "错误 TLS:OCSP responseBytes 格式错误", true},
      {"TLS.解析OCSP(H(\"30100a0100a00b300906052b0e03021a0400\"))", "{成功:假,状态:0}"},
      // the window: thisUpdate up to 300 s ahead, nextUpdate up to 300 s behind, 86400 s without one
      {"TLS.验证OCSP响应(单(\"20260101000500Z\", \"\"), 叶(), 假, 1767225600)", "错误 TLS:OCSP 验证找不到签发证书", true},
      {"TLS.验证OCSP响应(单(\"20260101000501Z\", \"\"), 叶(), 假, 1767225600)", "错误 TLS:OCSP 响应尚未生效", true},
      {"TLS.验证OCSP响应(单(\"20251231000000Z\", \"\"), 叶(), 假, 1767225600)", "错误 TLS:OCSP 验证找不到签发证书", true},
      {"TLS.验证OCSP响应(单(\"20251231000000Z\", \"\"), 叶(), 假, 1767225601)", "错误 TLS:OCSP 响应过旧(无 nextUpdate)", true},
      {"TLS.验证OCSP响应(单(\"20251201000000Z\", \"20251231235500Z\"), 叶(), 假, 1767225600)", "错误 TLS:OCSP 验证找不到签发证书", true},
      {"TLS.验证OCSP响应(单(\"20251201000000Z\", \"20251231235500Z\"), 叶(), 假, 1767225601)", "错误 TLS:OCSP 响应已过期", true},
      {"TLS.验证OCSP响应(空单(), 叶(), 假, 0)", "错误 TLS:OCSP 响应不含任何 SingleResponse", true},
  });
}

// A CRL judges the certificates of its issuer while it is fresh: up to 300 s
// before its thisUpdate and 300 s past its nextUpdate; another issuer's name
// or a signature that does not verify makes it unusable.
TEST(TLS验证私有, CrlUsable) {
  核对({
      {"TLS.CRL可用(中(), 中CRL(), 此秒() - 300)", "真"},
      {"TLS.CRL可用(中(), 中CRL(), 此秒() - 301)", "假"},
      {"TLS.CRL可用(中(), 中CRL(), 下秒() + 300)", "真"},
      {"TLS.CRL可用(中(), 中CRL(), 下秒() + 301)", "假"},
      {"TLS.CRL可用(TLS.解析证书(夹具(\"根.der\")), 中CRL(), 此秒())", "假"},
      {"TLS.CRL可用(中(), 改签名(), 此秒())", "假"},
      {"TLS.CRL检查吊销(中CRL(), TLS.解析证书(夹具(\"叶.der\")))", "假"},
      {"TLS.CRL检查吊销(中CRL(), TLS.解析证书(夹具(\"叶吊销.der\")))", "错误 TLS:证书已被 CRL 吊销(revoked.example.test)", true},
  });
}

// Chunked bodies and the addresses refused before any connection.
TEST(TLS验证私有, CrlDownloadText) {
  核对({
      {"TLS.HTTP解块(\"3\\r\\nabc\\r\\n0\\r\\n\\r\\n\")", "abc", true},
      {"TLS.HTTP解块(\"A\\r\\n0123456789\\r\\n2\\r\\nxy\\r\\n0\\r\\n\\r\\n\")", "0123456789xy", true},
      {"TLS.HTTP解块(\"\")", ""},
      {"TLS.HTTP解块(\"5\\r\\nab\")", "ab", true},
      {"TLS.HTTP解块(\"2\\r\\nab\\r\\n3\")", "ab", true},
      {"TLS.HTTP解块(\"1;e\\r\\n\" + 重复(\"z\", 40))", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", true},
      {"TLS.HTTP解块(\"\\r\\nab\")", ""},
      {"TLS.HTTP解块(\"8000000000000000\\r\\nx\")", "错误 整数溢出", true},
      {"TLS.HTTP取(\"http://\")", "错误 TLS:CRL 地址必须是 http://", true},
      {"TLS.HTTP取(\"HTTP://a/\")", "错误 TLS:CRL 地址必须是 http://", true},
      {"TLS.HTTP取(\"http://a/\\r\\nX: y\")", "错误 TLS:CRL 地址必须是 http://", true},
      {"TLS.HTTP取(\"http:///x\")", "错误 下标越界:0(长度 0)", true},
      {"TLS.HTTP取(\"http://a:/x\")", "错误 下标越界:2(长度 2)", true},
      {"TLS.HTTP取(\"http://a:99999999999999999999/\")", "错误 整数溢出", true},
      {"TLS.HTTP取(\"http://127.0.0.1:70000/\")", "错误 端口超出范围:70000", true},
  });
}
