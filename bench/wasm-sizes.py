#!/usr/bin/env python3
"""Where the bytes of a WebAssembly module are: its sections, and its largest functions and data
by name (the module needs its names: link with --profiling-funcs), grouped by namespace too.
Usage: bench/wasm-sizes.py MODULE.wasm [COUNT]"""
import collections, re, sys


def leb(data, pos):
    value = shift = 0
    while True:
        byte = data[pos]
        pos += 1
        value |= (byte & 0x7f) << shift
        shift += 7
        if byte < 0x80:
            return value, pos


def main():
    data = open(sys.argv[1], 'rb').read()
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    assert data[:4] == b'\0asm', 'not a WebAssembly module'
    pos, sections, bodies, names, imported = 8, collections.Counter(), [], {}, 0
    kinds = {0: 'custom', 1: 'type', 2: 'import', 3: 'function', 4: 'table', 5: 'memory',
             6: 'global', 7: 'export', 8: 'start', 9: 'element', 10: 'code', 11: 'data',
             12: 'data count', 13: 'tag'}
    while pos < len(data):
        kind = data[pos]
        size, body = leb(data, pos + 1)
        end = body + size
        name = kinds.get(kind, str(kind))
        if kind == 0:
            length, at = leb(data, body)
            name = 'custom ' + data[at:at + length].decode()
            if name == 'custom name':
                at += length
                while at < end:
                    sub, at = leb(data, at)
                    subsize, at = leb(data, at)
                    if sub == 1:
                        n, p = leb(data, at)
                        for _ in range(n):
                            index, p = leb(data, p)
                            length, p = leb(data, p)
                            names[index] = data[p:p + length].decode(errors='replace')
                            p += length
                    at += subsize
        elif kind == 2:
            n, p = leb(data, body)
            for _ in range(n):
                for _ in range(2):
                    length, p = leb(data, p)
                    p += length
                desc = data[p]
                p += 1
                if desc == 0:
                    imported += 1
                    _, p = leb(data, p)
                elif desc == 1:
                    p += 1
                    flags, p = leb(data, p + 0)
                    _, p = leb(data, p)
                    if flags & 1:
                        _, p = leb(data, p)
                elif desc == 2:
                    flags, p = leb(data, p)
                    _, p = leb(data, p)
                    if flags & 1:
                        _, p = leb(data, p)
                elif desc == 3:
                    p += 2
                else:
                    p += 1
                    _, p = leb(data, p)
        elif kind == 10:
            n, p = leb(data, body)
            for i in range(n):
                size_i, q = leb(data, p)
                bodies.append((imported + i, q - p + size_i))
                p = q + size_i
        sections[name] += end - pos
        pos = end
    total = len(data)
    print(f'{sys.argv[1]}: {total} bytes')
    for name, size in sections.most_common():
        print(f'  {size:9d}  {100 * size / total:5.1f}%  {name}')
    if not bodies:
        return
    print(f'largest of {len(bodies)} functions:')
    for index, size in sorted(bodies, key=lambda b: -b[1])[:count]:
        print(f'  {size:9d}  {names.get(index, f"function {index}")[:110]}')
    groups = collections.Counter()
    for index, size in bodies:
        name = names.get(index, '?')
        found = re.search(r'(owie::game|game|owie|nlohmann|std::__2|std)::(\w+)', name)
        groups[found.group(1) + '::' + found.group(2) if found else name.split('(')[0][:40]] += size
    print('functions by namespace and class:')
    for name, size in groups.most_common(count):
        print(f'  {size:9d}  {name}')


main()
