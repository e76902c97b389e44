"""Reads a tovik output built with --debug-info through pyelftools and checks
that its symbols, DWARF units, line programs and ranges agree with each
other.  (Call-frame entries are left to readelf: pyelftools 0.29 reads a
version-4 CIE of .debug_frame with the version-2 layout.)

usage: image_debug_check.py IMAGE MAIN_FILE_NAME [FUNCTION=LINE ...]

Each FUNCTION=LINE names a function of the main file's unit and its
declaration line.

Prints "ok" and exits 0, or prints each problem and exits 1.
"""
import sys

from elftools.elf.elffile import ELFFile

problems = []


def check(cond, what):
    if not cond:
        problems.append(what)


def main(path, main_name, decls):
    with open(path, "rb") as f:
        elf = ELFFile(f)
        names = [s.name for s in elf.iter_sections()]
        check(names[-1] == ".shstrtab", "last section is %s" % names[-1])
        check(names.index(".strtab") == names.index(".symtab") + 1, ".strtab follows .symtab")

        symtab = elf.get_section_by_name(".symtab")
        syms = {}
        for s in symtab.iter_symbols():
            syms.setdefault(s.name, []).append(s)
        check(syms["_start"][0]["st_info"]["bind"] == "STB_GLOBAL", "_start is global")
        check(symtab["sh_info"] == [i for i, s in enumerate(symtab.iter_symbols())
                                    if s["st_info"]["bind"] == "STB_GLOBAL"][0], "sh_info is the first global")

        dwarf = elf.get_dwarf_info()
        units = list(dwarf.iter_CUs())
        mains = [cu for cu in units if cu.get_top_DIE().attributes["DW_AT_name"].value.decode().endswith(main_name)]
        check(len(mains) == 1, "one unit for %s" % main_name)
        ranges = dwarf.range_lists()

        for cu in units:
            top = cu.get_top_DIE()
            unit_name = top.attributes["DW_AT_name"].value.decode()
            funcs = [d for d in top.iter_children() if d.tag == "DW_TAG_subprogram"]
            check(funcs, "unit %s has functions" % unit_name)
            spans = []
            for d in funcs:
                low = d.attributes["DW_AT_low_pc"].value
                high = low + d.attributes["DW_AT_high_pc"].value
                spans.append((low, high))
                link = d.attributes["DW_AT_linkage_name"].value.decode()
                sym = [s for s in syms.get(link, []) if s["st_value"] == low]
                check(sym and sym[0]["st_size"] == high - low, "symbol of %s matches its unit entry" % link)
            rl = ranges.get_range_list_at_offset(top.attributes["DW_AT_ranges"].value)
            check([(r.begin_offset, r.end_offset) for r in rl] == spans, "ranges of %s" % unit_name)

            lp = dwarf.line_program_for_CU(cu)
            check([e.name.decode() for e in lp["file_entry"]] == [unit_name], "file of %s" % unit_name)
            sequences, rows = [], []
            for e in lp.get_entries():
                if e.state is not None:
                    rows.append(e.state)
                    if e.state.end_sequence:
                        sequences.append(rows)
                        rows = []
            check(not rows, "the last sequence of %s is ended" % unit_name)
            check([(q[0].address, q[-1].address) for q in sequences] == spans, "one sequence per function")
            for q in sequences:
                check(not q[0].is_stmt, "entry row at %#x is no statement" % q[0].address)
                check(all(a.address <= b.address for a, b in zip(q, q[1:])), "rows in address order")

        if mains:
            found = {d.attributes["DW_AT_name"].value.decode(): d.attributes["DW_AT_decl_line"].value
                     for d in mains[0].get_top_DIE().iter_children() if d.tag == "DW_TAG_subprogram"}
            for item in decls:
                name, line = item.split("=")
                check(found.get(name) == int(line), "%s declared on line %s (found %s)" % (name, line, found.get(name)))

        note = elf.get_section_by_name(".note.gnu.build-id")
        n = list(note.iter_notes())[0]
        check(n["n_type"] == "NT_GNU_BUILD_ID" and len(n["n_desc"]) == 64, "build-id note")

    for p in problems:
        print(p)
    if not problems:
        print("ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
