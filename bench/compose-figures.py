#!/usr/bin/env python3
"""Rewrites the speed table of bench/README.md (between its figures markers) from the files
bench/table.sh wrote: bench/figures/before.txt and after.txt. Each cell is as measured (the latest run of its kind), with
the runs' dates, loads and commands listed under the table. Usage: bench/compose-figures.py"""
import os, re

here = os.path.dirname(os.path.abspath(__file__))
BEGIN, END = '<!-- speed figures: bench/compose-figures.py -->', '<!-- end of speed figures -->'


def runs(name):
    """The runs of one file: (header, command, output lines, cores)."""
    text = open(os.path.join(here, 'figures', name + '.txt')).read()
    out = []
    for block in text.split('### ')[1:]:
        lines = block.strip().split('\n')
        cores = lines[0].rsplit('cores ', 1)[1]
        out.append((lines[0], lines[1][2:].strip(), lines[2:], 'all' if cores == 'all' else 'two'))
    return out


def find(rs, tool, cores, pattern):
    """The latest run's figure."""
    for _, command, lines, c in reversed(rs):
        if tool in command and c == cores:
            for line in lines:
                m = re.search(pattern, line)
                if m:
                    return m
    return None


ROWS = [
    ('Lighthouse 12.2.3 mobile performance score', 'audit.mjs', r'Lighthouse performance (-?\d+)',
     lambda m: m.group(1), 'at least 95'),
    ('Lighthouse Total Blocking Time', 'audit.mjs', r'Total Blocking Time (\d+) ms',
     lambda m: f'{int(m.group(1)):,} ms', 'at most 150 ms'),
    ('Lighthouse Time to Interactive', 'audit.mjs', r'Time to Interactive ([\d.]+) s',
     lambda m: m.group(1) + ' s', 'at most 3 s'),
    ('page payload, gzipped', 'web-payload.py', r'gzipped: (\d+) KiB',
     lambda m: m.group(1) + ' KiB', 'at most 600 KiB'),
    ('first drawn frame in Chromium, dpr 1 (3 loads)', 'web-bench.mjs',
     r'ratio 1: .*first frame after ([\d, ]+) ms', lambda m: m.group(1) + ' ms', 'at most 300 ms'),
    ('window frames over 16.7 ms (work), median', 'desktop.sh',
     r'frames of (\d+) treatments: (\d+) frames, median ([\d.]+) ms.* (\d+) over 16.7 ms \(([\d.]+)%',
     lambda m: f'{int(m.group(4)):,} of {int(m.group(2)):,} ({m.group(5)}%), median {m.group(3)} ms '
               f'({m.group(1)} patients)', 'under 1%, median under 8 ms'),
    ('window frame starts over 25 ms apart (as seen), median gap', 'desktop.sh',
     r'frame starts as seen: (\d+) gaps, median ([\d.]+) ms, (\d+) over 25 ms \(([\d.]+)%',
     lambda m: f'{int(m.group(3)):,} of {int(m.group(1)):,} ({m.group(4)}%), median {m.group(2)} ms',
     'under 1%'),
    ('whole process (start, 2 frames, quit) against the floor', 'desktop.sh',
     r'([\d.]+)x wall, ([\d.]+)x CPU', lambda m: f'{m.group(1)}x wall, {m.group(2)}x CPU',
     'at most 1.0x'),
    ('peak memory in a window against the floor', 'desktop.sh', r'peak memory: .*: ([\d.]+) times',
     lambda m: m.group(1) + 'x', 'at most 1.15x'),
]

before, after = runs('before'), runs('after')
table = ['| figure | before, all cores | after, all cores | before, 2 cores | after, 2 cores | goal |',
         '|---|---|---|---|---|---|']
for label, tool, pattern, show, goal in ROWS:
    cells = []
    for cores in ('all', 'two'):
        for rs in (before, after):
            m = find(rs, tool, cores, pattern)
            cells.append(show(m) if m else '(not run)')
    table.append(f'| {label} | {cells[0]} | {cells[1]} | {cells[2]} | {cells[3]} | {goal} |')
listing = []
for name, rs in (('before', before), ('after', after)):
    for header, command, _, _ in rs:
        listing.append(f'- {name}: {header}: `{command}`')
section = '\n'.join([BEGIN, '', *table, '', 'The runs (start time, load average, cores, command); '
                     'the whole outputs are in bench/figures/:', '', *listing, '', END])
readme = os.path.join(here, 'README.md')
text = open(readme).read()
if BEGIN in text:
    text = text[:text.index(BEGIN)] + section + text[text.index(END) + len(END):]
else:
    raise SystemExit(f'{readme}: no "{BEGIN}" marker')
open(readme, 'w').write(text)
print('\n'.join(table))
