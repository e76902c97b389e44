#!/bin/sh
# 用 openssl 做证书验签的测试材料:各类根证书(自签)与它们签发的叶证书。
# 在本目录运行;写出 证书/*.pem。密钥每次新生成,只留证书。
set -e
cd "$(dirname "$0")"
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$t/rsa.key" 2>/dev/null
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$t/rsa2.key" 2>/dev/null
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$t/p256.key"
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-384 -out "$t/p384.key"
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-521 -out "$t/p521.key"
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$t/leaf.key"
root() { # 名 密钥 摘要
  openssl req -x509 -new -key "$t/$2" -"$3" -days 3650 -subj "/CN=$1" -out "证书/$1.pem"
}
root 根RSA rsa.key sha256
root 根RSA2 rsa2.key sha256
root 根P256 p256.key sha256
root 根P384 p384.key sha384
root 根P521 p521.key sha512
openssl req -new -key "$t/leaf.key" -subj "/CN=叶" -out "$t/leaf.csr"
leaf() { # 名 签发者 密钥 选项…
  n=$1; ca=$2; k=$3; shift 3
  openssl x509 -req -in "$t/leaf.csr" -CA "证书/$ca.pem" -CAkey "$t/$k" -set_serial 7 -days 365 "$@" -out "证书/$n.pem" 2>/dev/null
}
leaf 叶RSA_SHA1 根RSA rsa.key -sha1
leaf 叶RSA_SHA256 根RSA rsa.key -sha256
leaf 叶RSA_SHA384 根RSA rsa.key -sha384
leaf 叶RSA_SHA512 根RSA rsa.key -sha512
leaf 叶PSS_SHA256 根RSA rsa.key -sha256 -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:32
leaf 叶PSS_SHA384_盐0 根RSA rsa.key -sha384 -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:0
leaf 叶PSS_SHA512_最长盐 根RSA rsa.key -sha512 -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:max
leaf 叶P256 根P256 p256.key -sha256
leaf 叶P384 根P384 p384.key -sha384
leaf 叶P521 根P521 p521.key -sha512
leaf 叶P521_SHA1 根P521 p521.key -sha1
leaf 叶P384_SHA256 根P384 p384.key -sha256
