#!/usr/bin/env python3
"""Checks that a folder of components keeps one class per file, named after it.

Every header FOLDER/X.h may define at most one class, struct or enum at namespace scope, and
that one must be named X; classes inside it, and helpers in a .cpp file, are its own business.
Every X.cpp has its X.h. Prints one line per fault and exits 1 if there is any.

    check_class_files.py Scripts
"""
import pathlib
import re
import sys

TOKEN = re.compile(r'[A-Za-z_]\w*|::|[{}();<>:,=]')


def strip(text):
    """The source without comments, strings, characters and preprocessor lines."""
    text = re.sub(r'//[^\n]*|/\*.*?\*/', ' ', text, flags=re.S)
    text = re.sub(r'R"(\w*)\(.*?\)\1"', '""', text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\\n])*"|\'(\\.|[^\'\\\n])*\'', '""', text)
    return '\n'.join('' if line.lstrip().startswith('#') else line for line in text.split('\n'))


def skip_angles(tokens, i):
    """From a '<', the index after its matching '>'."""
    depth = 0
    while i < len(tokens):
        if tokens[i] == '<':
            depth += 1
        elif tokens[i] == '>':
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def top_level_classes(text):
    """The names of the classes, structs, unions and enums defined at namespace scope."""
    tokens = TOKEN.findall(strip(text))
    names, scopes, pending, i = [], [], None, 0
    while i < len(tokens):
        t = tokens[i]
        if t == 'template' and i + 1 < len(tokens) and tokens[i + 1] == '<':
            i = skip_angles(tokens, i + 1)
            continue
        at_namespace_scope = all(s == 'namespace' for s in scopes)
        if t == 'namespace':
            pending = 'namespace'
        elif t in ('class', 'struct', 'union', 'enum') and at_namespace_scope and pending is None:
            j = i + 1
            if j < len(tokens) and tokens[j] in ('class', 'struct'):
                j += 1
            name = tokens[j] if j < len(tokens) else ''
            k = j + 1
            while k < len(tokens) and tokens[k] not in ('{', ';', '(', ')', '='):
                k += 1
            if k < len(tokens) and tokens[k] == '{' and re.match(r'[A-Za-z_]', name):
                names.append(name)
                pending = 'class'
        elif t == '{':
            scopes.append(pending or 'other')
            pending = None
        elif t == '}':
            if scopes:
                scopes.pop()
        elif t in (';', '('):
            pending = None if pending == 'class' and t == '(' else (None if t == ';' else pending)
        i += 1
    return names


def faults(folder):
    for header in sorted(folder.glob('*.h')):
        names = top_level_classes(header.read_text(encoding='utf-8'))
        others = [n for n in names if n != header.stem]
        if others:
            yield f'{header}: defines {", ".join(others)}; a header holds only {header.stem}'
    for source in sorted(folder.glob('*.cpp')):
        if not source.with_suffix('.h').exists():
            yield f'{source}: no {source.stem}.h beside it'


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().split('\n\n')[-1].strip(), file=sys.stderr)
        return 2
    folder = pathlib.Path(argv[1])
    if not folder.is_dir():
        print(f'{folder}: not a folder', file=sys.stderr)
        return 2
    found = list(faults(folder))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
