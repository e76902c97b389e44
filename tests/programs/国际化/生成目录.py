"""Writes the .mo catalogues that 国际化.tk reads, with Debian gettext's msgfmt.

Run in this directory: writes 目录/<语言>/LC_MESSAGES/示例.mo.  de and de_BE hold
the same catalogue, little- and big-endian; ru and zh_CN add plural forms and
non-ASCII text.  The broken catalogues are cut or patched from the de file:
短 (27 bytes), 坏魔数 (first word changed), 表越界 (the translation table
starts past the end), 串越界 (a translation's offset lies past the end)."""
import os, struct, subprocess, tempfile

HEADER = 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'

CATALOGUES = {
    "de": ('msgid "Hello"\nmsgstr "Hallo"\n\n'
           'msgid "file"\nmsgid_plural "files"\nmsgstr[0] "Datei"\nmsgstr[1] "Dateien"\n\n'
           'msgid "Quit"\nmsgstr "Beenden"\n', []),
    "de_BE": (None, ["--endianness=big"]),
    "ru": ('msgid "file"\nmsgid_plural "files"\n'
           'msgstr[0] "файл"\nmsgstr[1] "файла"\nmsgstr[2] "файлов"\n', []),
    "zh_CN": ('msgid "Hello"\nmsgstr "你好"\n\n'
              'msgid "file"\nmsgid_plural "files"\nmsgstr[0] "个文件"\n', []),
}


def mo_path(lang):
    d = os.path.join("目录", lang, "LC_MESSAGES")
    os.makedirs(d, exist_ok=True)
    return os.path.join(d, "示例.mo")


def msgfmt(po, out, flags):
    with tempfile.NamedTemporaryFile("w", suffix=".po", encoding="utf-8", delete=False) as f:
        f.write(HEADER + po)
    try:
        subprocess.run(["msgfmt", *flags, "-o", out, f.name], check=True)
    finally:
        os.unlink(f.name)


for lang, (po, flags) in CATALOGUES.items():
    msgfmt(po if po is not None else CATALOGUES["de"][0], mo_path(lang), flags)

de = open(mo_path("de"), "rb").read()
n, o, t = struct.unpack_from("<3I", de, 8)
broken = {
    "短": de[:27],
    "坏魔数": b"\x95\x04\x12\xdf" + de[4:],
    "表越界": de[:16] + struct.pack("<I", len(de)) + de[20:],
    "串越界": de[:t + 4] + struct.pack("<I", len(de) + 100) + de[t + 8:],
}
for lang, data in broken.items():
    with open(mo_path(lang), "wb") as f:
        f.write(data)
