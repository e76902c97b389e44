#!/bin/bash
# 用 openssl 生成 TLS验证 区的证书、CRL 与 OCSP 响应,写进 证书/。
# 生成的文件随仓库提交;只有要改夹具时才重跑(密钥与 OCSP 时间每次不同)。
set -e
cd "$(dirname "$0")"
rm -rf 证书 && mkdir 证书 && cd 证书
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT

LONG="-startdate 20200101000000Z -enddate 20991231235959Z"

cat > "$W/ca.cnf" <<'CNF'
[ca]
default_ca = ca_default
[ca_default]
database = $ENV::DB/index.txt
serial = $ENV::DB/serial
crlnumber = $ENV::DB/crlnumber
new_certs_dir = $ENV::DB
default_md = sha256
policy = pol_any
unique_subject = no
copy_extensions = none
email_in_dn = no
[pol_any]
commonName = supplied
organizationName = optional
countryName = optional
[req]
distinguished_name = dn
prompt = no
[dn]
CN = x
CNF

cat > "$W/ext.cnf" <<'EXT'
[root]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
[inter]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign,digitalSignature
[inter_pl0]
basicConstraints = critical,CA:TRUE,pathlen:0
keyUsage = critical,keyCertSign,cRLSign
[inter_noca]
keyUsage = critical,keyCertSign,cRLSign
[inter_nosign]
basicConstraints = critical,CA:TRUE
keyUsage = critical,cRLSign,digitalSignature
[inter_nc]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
nameConstraints = critical,permitted;DNS:ok.test,permitted;IP:192.0.2.0/255.255.255.0,excluded;DNS:bad.ok.test
[leaf]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth,clientAuth
subjectAltName = DNS:www.example.test,DNS:*.wild.example.test,IP:192.0.2.1
[leaf_ca]
basicConstraints = critical,CA:TRUE
keyUsage = critical,digitalSignature,keyCertSign
subjectAltName = DNS:www.example.test
[leaf_enc]
keyUsage = critical,keyEncipherment
subjectAltName = DNS:www.example.test
[leaf_client]
extendedKeyUsage = clientAuth
subjectAltName = DNS:www.example.test
[leaf_nosan]
keyUsage = critical,digitalSignature
[nc_in]
subjectAltName = DNS:www.ok.test,IP:192.0.2.7
[nc_out]
subjectAltName = DNS:www.ok.test,DNS:www.other.test
[nc_excl]
subjectAltName = DNS:www.ok.test,DNS:x.bad.ok.test
[nc_ip]
subjectAltName = DNS:www.ok.test,IP:198.51.100.1
[inter_nc2]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
nameConstraints = critical,permitted;email:ok.test,permitted;URI:ok.test,permitted;dirName:nc_dir,excluded;email:bad@ok.test
[nc_dir]
O = Good Org
[nc_multi]
subjectAltName = DNS:www.ok.test,email:a@ok.test,email:b@evil.test,URI:https://h.ok.test/x
[nc_mail_excl]
subjectAltName = DNS:www.ok.test,email:bad@ok.test
[nc_edge_in]
subjectAltName = DNS:www.ok.test,DNS:OK.TEST.,DNS:a.b.ok.test
[nc_edge_out]
subjectAltName = DNS:www.ok.test,DNS:xok.test
[nc_dns_only]
subjectAltName = DNS:www.ok.test
[nc_mail_out]
subjectAltName = DNS:www.ok.test,email:b@evil.test
[nc_uri_out]
subjectAltName = DNS:www.ok.test,URI:https://h.ok.test/,URI:http://evil.test/
[inter_cdp1]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
crlDistributionPoints = URI:http://127.0.0.1:47381/root.crl
[inter_cdp2]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
crlDistributionPoints = URI:http://127.0.0.1:47382/root.crl
[inter_cdp3]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
crlDistributionPoints = URI:http://127.0.0.1:47383/root.crl
[cdp1]
subjectAltName = DNS:cdp.example.test
crlDistributionPoints = URI:ldap://crl.example.test/x,URI:http://127.0.0.1:47381/ca.crl,URI:http://127.0.0.1:47389/ca.crl
[cdp2]
subjectAltName = DNS:cdp.example.test
crlDistributionPoints = URI:ldap://crl.example.test/x,URI:http://127.0.0.1:47382/ca.crl,URI:http://127.0.0.1:47389/ca.crl
[cdp3]
subjectAltName = DNS:cdp.example.test
crlDistributionPoints = URI:ldap://crl.example.test/x,URI:http://127.0.0.1:47383/ca.crl,URI:http://127.0.0.1:47389/ca.crl
[cdp_bad]
subjectAltName = DNS:cdp.example.test
crlDistributionPoints = URI:http://127.0.0.1:/ca.crl
[responder]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = OCSPSigning
[responder_noeku]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
EXT

# newdb 名: 一个签发者的数据库
newdb() { mkdir -p "$W/$1"; : > "$W/$1/index.txt"; echo 1000 > "$W/$1/serial"; echo 01 > "$W/$1/crlnumber"; }
# genkey 名
genkey() { openssl genrsa -out "$W/$1.key" 2048 2>/dev/null; }
# sign 库 签发者 名 CN 扩展节 [日期选项…]: 用签发者的密钥签出 名.pem 与 名.der
sign() {
    db=$1; ca=$2; n=$3; cn=$4; sec=$5; shift 5
    [ -f "$W/$n.key" ] || genkey "$n"
    case $cn in /*) subj=$cn ;; *) subj="/CN=$cn" ;; esac
    openssl req -new -config "$W/ca.cnf" -key "$W/$n.key" -subj "$subj" -out "$W/$n.csr"
    DB="$W/$db" openssl ca -batch -config "$W/ca.cnf" -notext -preserveDN -cert "$ca.pem" -keyfile "$W/$ca.key" \
        -extfile "$W/ext.cnf" -extensions "$sec" -in "$W/$n.csr" -out "$n.pem" ${*:-$LONG} 2>/dev/null
    openssl x509 -in "$n.pem" -outform DER -out "$n.der"
}
# selfsign 名 CN: 自签名的根
selfsign() {
    genkey "$1"
    openssl req -new -x509 -config "$W/ca.cnf" -key "$W/$1.key" -subj "/CN=$2" -days 30000 \
        -set_serial 1 -addext "basicConstraints=critical,CA:TRUE" \
        -addext "keyUsage=critical,keyCertSign,cRLSign" -out "$1.pem"
    openssl x509 -in "$1.pem" -outform DER -out "$1.der"
}

export DB="$W"
newdb 根库; newdb 中库; newdb 别库; newdb 约束库; newdb 零库

selfsign 根 "Test Root"
selfsign 别根 "Other Root"
# 自签名的叶:不是 CA,能当服务器证书
genkey 自签叶
openssl req -new -x509 -config "$W/ca.cnf" -key "$W/自签叶.key" -subj "/CN=self.example.test" -days 30000 \
    -set_serial 7 -addext "subjectAltName=DNS:self.example.test" -addext "basicConstraints=CA:FALSE" -out 自签叶.pem
openssl x509 -in 自签叶.pem -outform DER -out 自签叶.der

sign 根库 根 中 "Test Intermediate" inter
sign 根库 根 中无CA "No CA Flag" inter_noca
sign 根库 根 中无签证书 "No CertSign" inter_nosign
sign 根库 根 中约束 "Constrained CA" inter_nc
sign 根库 根 中pl0 "PathLen Zero" inter_pl0
sign 零库 中pl0 中下 "Below PathLen" inter
sign 根库 根 中过期 "Expired Intermediate" inter -startdate 20000101000000Z -enddate 20010101000000Z

sign 中库 中 叶 "www.example.test" leaf
sign 中库 中 叶过期 "old.example.test" leaf -startdate 20000101000000Z -enddate 20010101000000Z
sign 中库 中 叶未生效 "new.example.test" leaf -startdate 20900101000000Z -enddate 20991231235959Z
sign 中库 中 叶CA "ca.example.test" leaf_ca
sign 中库 中 叶仅加密 "enc.example.test" leaf_enc
sign 中库 中 叶客户端 "client.example.test" leaf_client
sign 中库 中 叶无SAN "cn.example.test" leaf_nosan
sign 中库 中 叶吊销 "revoked.example.test" leaf
# 分发点在本机固定端口;测试程序取第一个能监听的端口,同时跑的几份测试互不干扰
for i in 1 2 3; do sign 中库 中 叶CDP$i "cdp.example.test" cdp$i; done
sign 中库 中 叶CDP坏 "cdp.example.test" cdp_bad
# 分发点在中间证书上:只有 TOVIK_CRL=all 才去取
for i in 1 2 3; do
    sign 根库 根 中CDP$i "CDP Intermediate" inter_cdp$i
    newdb 全库$i
    sign 全库$i 中CDP$i 叶全$i "www.example.test" leaf
done
sign 别库 中无CA 叶无CA "www.example.test" leaf
sign 别库 中无签证书 叶无签证书 "www.example.test" leaf
sign 别库 中过期 叶中过期 "www.example.test" leaf
sign 零库 中下 叶pl "www.example.test" leaf
sign 零库 中pl0 叶pl0 "www.example.test" leaf
sign 约束库 中约束 叶约束内 "www.ok.test" nc_in
sign 约束库 中约束 叶约束外 "www.ok.test" nc_out
sign 约束库 中约束 叶约束排除 "www.ok.test" nc_excl
sign 约束库 中约束 叶约束IP外 "www.ok.test" nc_ip
sign 约束库 中约束 叶约束边界内 "www.ok.test" nc_edge_in
sign 约束库 中约束 叶约束边界外 "www.ok.test" nc_edge_out
sign 约束库 中约束 叶约束CN "www.other.test" leaf_nosan
# 与中间证书同名、另一把密钥:按名字找到的它验不过叶的签名
sign 根库 根 中冒名 "Test Intermediate" inter
sign 中库 中冒名 应答者冒签 "Fake Responder" responder
sign 根库 根 中约束2 "Constrained CA 2" inter_nc2
sign 约束库 中约束2 叶多约束内 "/O=Good Org/CN=www.ok.test" nc_multi
sign 约束库 中约束2 叶邮件排除 "/O=Good Org/CN=www.ok.test" nc_mail_excl
sign 约束库 中约束2 叶邮件外 "/O=Good Org/CN=www.ok.test" nc_mail_out
sign 约束库 中约束2 叶URI外 "/O=Good Org/CN=www.ok.test" nc_uri_out
sign 约束库 中约束2 叶目录外 "www.ok.test" nc_dns_only
sign 中库 中 应答者 "OCSP Responder" responder
sign 中库 中 应答者无用途 "Plain Responder" responder_noeku

# 不在签发者数据库里的证书:OCSP 回答 unknown
openssl x509 -req -in "$W/叶.csr" -CA 中.pem -CAkey "$W/中.key" -set_serial 0x7fff -days 30000 \
    -extfile "$W/ext.cnf" -extensions leaf -out 叶未知.pem 2>/dev/null
openssl x509 -in 叶未知.pem -outform DER -out 叶未知.der

# CRL:中间证书吊销 叶吊销与三张 叶CDP;根吊销三张 中CDP
for c in 叶吊销 叶CDP1 叶CDP2 叶CDP3; do
    DB="$W/中库" openssl ca -config "$W/ca.cnf" -revoke $c.pem -keyfile "$W/中.key" -cert 中.pem 2>/dev/null
done
for c in 中CDP1 中CDP2 中CDP3; do
    DB="$W/根库" openssl ca -config "$W/ca.cnf" -revoke $c.pem -keyfile "$W/根.key" -cert 根.pem 2>/dev/null
done
DB="$W/中库" openssl ca -config "$W/ca.cnf" -gencrl -crldays 36500 -keyfile "$W/中.key" -cert 中.pem -out 中.crl.pem 2>/dev/null
DB="$W/根库" openssl ca -config "$W/ca.cnf" -gencrl -crldays 36500 -keyfile "$W/根.key" -cert 根.pem -out 根.crl.pem 2>/dev/null
openssl crl -in 中.crl.pem -outform DER -out 中.crl.der
cat 根.crl.pem 中.crl.pem > 两个.crl.pem
{ cat 中.crl.pem; printf -- "-----BEGIN X509 CRL-----\nMAA=\n"; } > 坏包.crl.pem
openssl crl -in 根.crl.pem -outform DER -out 根.crl.der

# OCSP:由中间证书签发者回答,good / revoked / unknown,另有委托应答者
ocsp() {  # 证书 输出 [签名者 额外选项…]
    c=$1; out=$2; s=${3:-中}; shift 2; [ $# -gt 0 ] && shift
    openssl ocsp -issuer 中.pem -cert "$c.pem" -no_nonce -reqout "$W/req.der" >/dev/null
    openssl ocsp -index "$W/中库/index.txt" -CA 中.pem -rsigner "$s.pem" -rkey "$W/$s.key" \
        -reqin "$W/req.der" -respout "$out" -ndays 36500 "$@" >/dev/null 2>&1
}
ocsp 叶 ocsp好.der
ocsp 叶吊销 ocsp吊销.der
ocsp 叶未知 ocsp未知.der
ocsp 叶 ocsp键名.der 中 -resp_key_id
ocsp 叶 ocsp委托.der 应答者
ocsp 叶 ocsp委托无用途.der 应答者无用途
ocsp 叶 ocsp别签.der 别根 -resp_key_id
ocsp 叶 ocsp冒名.der 中冒名
ocsp 叶 ocsp冒签应答者.der 应答者冒签
rm -f *.pem.attr
# 不是 DER 的“证书”
printf abc > 坏.der
ls
