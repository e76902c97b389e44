#!/usr/bin/python3
"""Reads a PE32+ file with pefile and prints what the image tests check,
one "key=value" line each."""
import sys

import pefile

pe = pefile.PE(sys.argv[1])
oh, fh = pe.OPTIONAL_HEADER, pe.FILE_HEADER
out = []


def put(k, v):
    out.append(f"{k}={v}")


# pefile's hint about files that are mostly zero bytes (small programs in a
# page-aligned layout are) says nothing about the structure.
warnings = [w for w in pe.get_warnings() if not w.startswith("Byte 0x00 makes up")]
put("warnings", len(warnings))
for w in warnings:
    put("warning", w)
put("magic", hex(oh.Magic))
put("machine", hex(fh.Machine))
put("characteristics", hex(fh.Characteristics))
put("sections", fh.NumberOfSections)
put("subsystem", oh.Subsystem)
put("dllcharacteristics", hex(oh.DllCharacteristics))
put("entry", hex(oh.AddressOfEntryPoint))
put("imagebase", hex(oh.ImageBase))
put("imagesize", hex(oh.SizeOfImage))
put("headers", hex(oh.SizeOfHeaders))
put("checksum", hex(oh.CheckSum))
put("checksum_ok", int(oh.CheckSum == pe.generate_checksum()))
for s in pe.sections:
    put("section", ",".join([s.Name.rstrip(b"\0").decode(), hex(s.VirtualAddress), hex(s.Misc_VirtualSize),
                             hex(s.PointerToRawData), hex(s.SizeOfRawData), hex(s.Characteristics)]))
for d in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
    put("dll", d.dll.decode())
    for i, imp in enumerate(d.imports):
        put("import", ",".join([str(i), imp.name.decode(), str(imp.hint), hex(imp.address - oh.ImageBase)]))
for b in getattr(pe, "DIRECTORY_ENTRY_BASERELOC", []):
    for e in b.entries:
        if e.type:
            put("reloc", f"{hex(e.rva)},{e.type}")

# Resources: every leaf as type,id,lang,size (and the bytes of icons and icon
# groups), the version strings and fixed information, the manifest's settings.
for t in getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None) and pe.DIRECTORY_ENTRY_RESOURCE.entries or []:
    for n in t.directory.entries:
        for lang in n.directory.entries:
            d = lang.data.struct
            data = pe.get_data(d.OffsetToData, d.Size)
            put("resource", f"{t.id},{n.id},{lang.id},{d.Size}")
            if t.id in (3, 14):
                put(f"rt{t.id}", f"{n.id},{data.hex()}")
            if t.id == 24:
                from xml.dom import minidom
                doc = minidom.parseString(data)
                level = doc.getElementsByTagName("requestedExecutionLevel")[0]
                put("manifest_level", level.getAttribute("level") + "," + level.getAttribute("uiAccess"))
                put("manifest_os", len(doc.getElementsByTagName("supportedOS")))
                put("manifest_bytes", len(data))
for info in getattr(pe, "FileInfo", []):
    for fi in info:
        for st in getattr(fi, "StringTable", []):
            for k, v in st.entries.items():
                put("version_string", f"{st.LangID.decode()},{k.decode()},{v.decode()}")
        for var in getattr(fi, "Var", []):
            for k, v in var.entry.items():
                put("version_var", f"{k.decode()},{v}")
for f in getattr(pe, "VS_FIXEDFILEINFO", []):
    put("version_fixed", ",".join(hex(getattr(f, k)) for k in (
        "Signature", "StrucVersion", "FileVersionMS", "FileVersionLS", "ProductVersionMS", "ProductVersionLS",
        "FileFlagsMask", "FileFlags", "FileOS", "FileType", "FileSubtype", "FileDateMS", "FileDateLS")))
print("\n".join(out))
