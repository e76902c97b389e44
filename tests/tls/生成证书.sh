#!/usr/bin/env bash
# Makes the certificates of the TLS integration test (checked in under 证书/):
# a test CA, an RSA and a P-256 server certificate for "localhost" signed by it,
# one more that demands a stapled OCSP status (TLS feature status_request),
# and a server certificate from a second CA that the client does not trust.
# The keys are test fixtures only.  Run from this directory: ./生成证书.sh
set -euo pipefail
cd "$(dirname "$0")/证书"
days=7300
leaf_ext() {
  [ "${must_staple:-}" = 1 ] && echo "tlsfeature=status_request"
  cat <<X
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=DNS:localhost,IP:127.0.0.1
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid
X
}
ca_ext() {
  cat <<X
basicConstraints=critical,CA:TRUE
keyUsage=critical,keyCertSign,cRLSign
subjectKeyIdentifier=hash
X
}
make_ca() {  # name subject
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.pem" -days $days \
    -subj "$2" -sha256 -extensions v3 -config <(printf '[req]\ndistinguished_name=dn\n[dn]\n[v3]\n'; ca_ext) 2>/dev/null
}
make_leaf() {  # name keyspec ca
  openssl req -new -newkey "$2" -nodes -keyout "$1.key" -out "$1.csr" -subj "/CN=localhost" 2>/dev/null
  openssl x509 -req -in "$1.csr" -CA "$3.pem" -CAkey "$3.key" -CAcreateserial -out "$1.pem" \
    -days $days -sha256 -extfile <(leaf_ext) 2>/dev/null
  rm -f "$1.csr"
}
rm -f ./*.pem ./*.key ./*.srl
make_ca 测试CA "/CN=tovik test CA"
make_ca 他CA "/CN=tovik untrusted CA"
make_leaf 服务RSA rsa:2048 测试CA
make_leaf 服务EC ec:<(openssl ecparam -name prime256v1) 测试CA
make_leaf 服务他 rsa:2048 他CA
must_staple=1 make_leaf 服务必钉 rsa:2048 测试CA
rm -f ./*.srl 他CA.key 测试CA.key
echo "证书已生成"
