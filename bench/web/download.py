#!/usr/bin/python3
"""The page's download: every file of the site as a browser fetches it
compressed (gzip -9), file by file and in all; and, with --wasm, what the
program's WebAssembly is made of: its sections, and its code by function and
by the library the function comes from, largest first.

    bench/web/download.py [SITE_DIR] [--wasm build-web/site-names/korvanth.wasm] [--top 25]

SITE_DIR defaults to build-web/site (bash tools/web.sh build). The names
build (site-names) holds the same program with its functions' names; the
site's own korvanth.wasm has none, so its code shows by size alone.
"""
import argparse
import collections
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GOAL = 400 * 1000


def gzipped(path):
    """Its size compressed as `gzip -9c FILE | wc -c` counts it."""
    return len(subprocess.run(["gzip", "-9c", path], capture_output=True, check=True).stdout)


def leb(data, at):
    """An unsigned LEB128 number at `at`: (value, position after it)."""
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def sections(data):
    """(id, name, start, end) of every section of a WebAssembly module."""
    if data[:4] != b"\0asm":
        sys.exit("download.py: not a WebAssembly module")
    at, out = 8, []
    while at < len(data):
        kind = data[at]
        size, body = leb(data, at + 1)
        name = ""
        if kind == 0:
            length, p = leb(data, body)
            name = data[p:p + length].decode(errors="replace")
        out.append((kind, name, body, body + size))
        at = body + size
    return out


SECTION_NAMES = {0: "custom", 1: "type", 2: "import", 3: "function", 4: "table", 5: "memory", 6: "global",
                 7: "export", 8: "start", 9: "element", 10: "code", 11: "data", 12: "data count", 13: "tag"}


def imported_functions(data, start, end):
    count, at = leb(data, start)
    functions = 0
    for _ in range(count):
        for _ in range(2):  # module and field names
            length, at = leb(data, at)
            at += length
        kind = data[at]
        at += 1
        if kind == 0:  # a function: its type index
            _, at = leb(data, at)
            functions += 1
        elif kind == 1:  # a table: element type and limits
            at += 1
            flags, at = leb(data, at)
            _, at = leb(data, at)
            if flags & 1:
                _, at = leb(data, at)
        elif kind == 2:  # a memory: limits
            flags, at = leb(data, at)
            _, at = leb(data, at)
            if flags & 1:
                _, at = leb(data, at)
        elif kind == 3:  # a global: type and mutability
            at += 2
        else:  # a tag
            at += 1
            _, at = leb(data, at)
    return functions


def function_names(data, start, end):
    """The name section's function names, by function index."""
    length, at = leb(data, start)  # past the section's own name
    at += length
    names = {}
    while at < end:
        sub = data[at]
        size, body = leb(data, at + 1)
        if sub == 1:
            count, p = leb(data, body)
            for _ in range(count):
                index, p = leb(data, p)
                length, p = leb(data, p)
                names[index] = data[p:p + length].decode(errors="replace")
                p += length
        at = body + size
    return names


# Where a function comes from, by its name: the first rule that matches.
ORIGINS = [
    ("FreeType", r"^(FT_|ft_|tt_|TT_|cff_|ps_|t1_|T1_|af_|pfr_|sfnt_|gray_|FTC|Get_|tt|cf2_|psh_|pcf|bdf|"
                 r"winfnt|t42|fnt_|Ins_|Compute_|Direct_|Move_|Round_|Project|Dual_|Read_|Write_|Current_|"
                 r"Init_|Vertical_|Horizontal_|Line_|Conic_|Cubic_|Bezier_|Render_|Decompose|New_Profile|"
                 r"End_Profile|Insert_Y_Turn|Finalize_Profile|Convert_Glyph|Draw_Sweep|Sort|Split_|"
                 r"gray|FT\w)"),
    ("SDL2", r"^(SDL_|Emscripten_|EMSCRIPTEN_|Emscripten|SDL|emscripten_audio|GLES2_|GL_|SW_|Blit|blit|"
             r"SDL_Blit|BlitNto|Blit_|RLE|Map1to|SW_|Convert|calc_swizzle|SDL_Convert|WIN_)"),
    ("giflib", r"^(DGif|EGif|Gif|gif|GifMakeMapObject|FreeLastSavedImage|GifFreeMapObject|DGifGet|_Gif)"),
    ("C++ library", r"^(std::|void std::|__cxa|__cxx|__gxx|__dynamic_cast|__class_type|__si_class|"
                    r"__vmi_class|__pointer|__fundamental|__enum|__function_type|__base_class|"
                    r"operator new|operator delete|__cxxabiv1|typeinfo|vtable|__upcast|__do_|"
                    r"(bool|int|long|char|unsigned|void|double|float) std::)"),
    ("C library", r"^(__|_|mem|str|malloc|free|calloc|realloc|posix_memalign|aligned_alloc|dlmalloc|dlfree|"
                  r"sbrk|printf|sprintf|snprintf|vsnprintf|vfprintf|fprintf|fwrite|fputs|fflush|fopen|fclose|"
                  r"fread|fseek|ftell|abort|exit|atexit|qsort|strtol|strtod|frexp|fmt_|pop_arg|pad|out|"
                  r"getint|wcrtomb|wctomb|fmod|floor|ceil|round|sqrt|sin|cos|tan|atan|exp|log|pow|emscripten_|"
                  r"stackAlloc|stackSave|stackRestore|stackSave|setThrew|dynCall|getTempRet0|setTempRet0|"
                  r"isdigit|isspace|tolower|toupper|open|close|read|write|lseek|stat|fstat|ioctl|time|clock|"
                  r"abs|div|scalbn|copysign|modf|nan|fabs|emscripten|legalstub|legalfunc|invoke_|orig\$)"),
    ("asyncify", r"^asyncify_"),
    ("the game", r"^(rt::|korvanth::|recording::|replay::|main|\(anonymous|.*korvanth|.*rt::)"),
]


def origin(name):
    for label, pattern in ORIGINS:
        if re.match(pattern, name):
            return label
    return "other"


def describe_wasm(path, top):
    with open(path, "rb") as f:
        data = f.read()
    print(f"\n{path}: {len(data)} bytes, {gzipped(path)} gzip -9")
    table = sections(data)
    imports, names, code = 0, {}, None
    for kind, name, start, end in table:
        label = SECTION_NAMES.get(kind, str(kind)) + (f" '{name}'" if name else "")
        print(f"  section {label:28} {end - start:9} bytes")
        if kind == 2:
            imports = imported_functions(data, start, end)
        elif kind == 0 and name == "name":
            names = function_names(data, start, end)
        elif kind == 10:
            code = (start, end)
    if code is None:
        return
    count, at = leb(data, code[0])
    sizes = []
    for i in range(count):
        size, body = leb(data, at)
        index = imports + i
        sizes.append((body + size - at, names.get(index, f"function {index}")))
        at = body + size
    by_origin = collections.Counter()
    for size, name in sizes:
        by_origin[origin(name)] += size
    total = sum(size for size, _ in sizes)
    print(f"  code by origin ({count} functions, {total} bytes; by the functions' names):")
    for label, size in by_origin.most_common():
        print(f"    {label:14} {size:9} bytes {100 * size / total:5.1f} %")
    print(f"  the {top} largest functions:")
    for size, name in sorted(sizes, reverse=True)[:top]:
        print(f"    {size:8}  {name[:110]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("site", nargs="?", default=os.path.join(ROOT, "build-web", "site"))
    parser.add_argument("--wasm", help="a korvanth.wasm to break down (the names build's shows names)")
    parser.add_argument("--top", type=int, default=25)
    args = parser.parse_args()
    if not os.path.isdir(args.site):
        sys.exit(f"download.py: no {args.site} (bash tools/web.sh build makes it)")
    files = sorted(f for f in os.listdir(args.site) if os.path.isfile(os.path.join(args.site, f)))
    rows = [(gzipped(os.path.join(args.site, f)), os.path.getsize(os.path.join(args.site, f)), f) for f in files]
    total = sum(r[0] for r in rows)
    print(f"{args.site}: {len(rows)} files")
    for packed, raw, name in sorted(rows, reverse=True):
        print(f"  {name:24} {packed:8} bytes gzip -9 ({raw} bytes)")
    print(f"  {'in all':24} {total:8} bytes gzip -9 ({total / 1000:.1f} KB): goal under {GOAL // 1000} KB, "
          f"{'met' if total < GOAL else 'NOT met'}")
    if args.wasm:
        describe_wasm(args.wasm, args.top)


if __name__ == "__main__":
    main()
