#!/usr/bin/env python3
"""Reads what an installation left in a Wine prefix, from the host, without starting Wine.

  prefix_state.py reg HIVE.reg KEY [NAME]   print a value (text as UTF-8, dword:XXXXXXXX, hex:..)
                                            exit 3: no such key, 4: no such value
  prefix_state.py keys HIVE.reg PREFIX      print every key whose path starts with PREFIX
  prefix_state.py lnk FILE.lnk              print the link's target path (its LinkInfo)
  prefix_state.py unslog FILE.log           print an uninstall log: header texts, then its entries

Keys are written as in the hive file's own root (system.reg: HKEY_LOCAL_MACHINE, user.reg:
HKEY_CURRENT_USER), one backslash between names, compared without regard to case.
"""
import re
import struct
import sys
import zlib

SIMPLE_ESCAPES = {'a': '\a', 'b': '\b', 'e': '\x1b', 'f': '\f', 'n': '\n', 'r': '\r', 't': '\t', 'v': '\v'}


def unescape(text):
    """Wine's registry escapes: \\x with up to four hex digits, octal, C escapes."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        i += 1
        if c != '\\' or i == len(text):
            out.append(c)
            continue
        c = text[i]
        i += 1
        if c == 'x':
            m = re.match(r'[0-9a-fA-F]{1,4}', text[i:])
            if m:
                out.append(chr(int(m.group(0), 16)))
                i += len(m.group(0))
            else:
                out.append('x')
        elif c in '01234567':
            m = re.match(r'[0-7]{1,3}', text[i - 1:])
            out.append(chr(int(m.group(0), 8)))
            i += len(m.group(0)) - 1
        else:
            out.append(SIMPLE_ESCAPES.get(c, c))
    return ''.join(out)


def quoted_end(line, start):
    """Index of the closing quote of the quoted text opening at line[start]."""
    i = start + 1
    while i < len(line):
        if line[i] == '\\':
            i += 2
        elif line[i] == '"':
            return i
        else:
            i += 1
    raise ValueError('unterminated text: ' + line)


def read_hive(path):
    """{key path in lower case: (key path, {value name in lower case: (name, raw data)})}"""
    with open(path, encoding='utf-8', errors='surrogateescape') as f:
        lines = f.read().split('\n')
    keys, values, i = {}, None, 0
    while i < len(lines):
        line = lines[i]
        i += 1
        while line.endswith('\\') and i < len(lines):  # continued hex data
            line = line[:-1] + lines[i].strip()
            i += 1
        m = re.match(r'^\[(.*)\](?: \d+)?$', line)
        if m:
            name = unescape(m.group(1))
            values = {}
            keys[name.lower()] = (name, values)
        elif values is not None and (line.startswith('"') or line.startswith('@=')):
            if line.startswith('@'):
                name, rest = '@', line[2:]
            else:
                end = quoted_end(line, 0)
                name, rest = unescape(line[1:end]), line[end + 2:]
            values[name.lower()] = (name, rest)
    return keys


def show_data(raw):
    if raw.startswith('"'):
        return unescape(raw[1:quoted_end(raw, 0)])
    m = re.match(r'^str\(\d+\):"', raw)
    if m:
        return unescape(raw[m.end():quoted_end(raw, m.end() - 1)])
    return raw


def command_reg(hive, key, name=None):
    keys = read_hive(hive)
    entry = keys.get(key.lower())
    if entry is None:
        print(f'no key {key} in {hive}', file=sys.stderr)
        return 3
    if name is None:
        return 0
    value = entry[1].get(name.lower())
    if value is None:
        print(f'no value {name} under {key} in {hive}', file=sys.stderr)
        return 4
    print(show_data(value[1]))
    return 0


def command_keys(hive, prefix):
    for lower, (name, _) in sorted(read_hive(hive).items()):
        if lower.startswith(prefix.lower()):
            print(name)
    return 0


def c_string(data, offset, encoding):
    end = data.index(b'\0', offset)
    return data[offset:end].decode(encoding)


def command_lnk(path):
    data = open(path, 'rb').read()
    clsid = bytes.fromhex('0114020000000000c000000000000046')
    if len(data) < 76 or struct.unpack_from('<I', data, 0)[0] != 0x4C or data[4:20] != clsid:
        print(f'{path} is not a shell link', file=sys.stderr)
        return 1
    flags = struct.unpack_from('<I', data, 20)[0]
    pos = 76
    if flags & 0x1:  # HasLinkTargetIDList
        pos += 2 + struct.unpack_from('<H', data, pos)[0]
    if not flags & 0x2:  # HasLinkInfo
        print(f'{path} has no LinkInfo', file=sys.stderr)
        return 1
    info_flags = struct.unpack_from('<I', data, pos + 8)[0]
    if not info_flags & 0x1:  # VolumeIDAndLocalBasePath
        print(f'{path} has no local base path', file=sys.stderr)
        return 1
    local = c_string(data, pos + struct.unpack_from('<I', data, pos + 16)[0], 'gbk')
    suffix = c_string(data, pos + struct.unpack_from('<I', data, pos + 24)[0], 'gbk')
    print(local + suffix)
    return 0


def command_unslog(path):
    data = open(path, 'rb').read()

    def short_text(offset):
        return data[offset + 1:offset + 1 + data[offset]].decode('gbk')

    (file_off, file_size, file_count, reg_off, reg_size, reg_count, extra_off, extra_size,
     packed) = struct.unpack_from('<9I', data, 512)
    if len(data) != 548 + packed:
        print(f'{path}: {len(data)} bytes, the header says {548 + packed}', file=sys.stderr)
        return 1
    body = zlib.decompress(data[548:])
    if (reg_off, extra_off, len(body)) != (file_off + file_size, reg_off + reg_size, extra_off + extra_size):
        print(f'{path}: sections do not tile the {len(body)}-byte body', file=sys.stderr)
        return 1
    print('product', short_text(0))
    print('key', short_text(256))
    pos = file_off

    def counted():
        nonlocal pos
        size = struct.unpack_from('<I', body, pos)[0]
        text = body[pos + 4:pos + 4 + size].decode('gbk')
        pos += 4 + size
        return text

    for _ in range(file_count):
        name = counted()
        kind, flags = struct.unpack_from('<BH', body, pos)
        pos += 3
        print(f'{"folder" if kind == 1 else "file"} {flags:#06x} {name}')
    for _ in range(reg_count):
        key = counted()
        print(f'registry {key} | {counted()}')
    if pos != reg_off + reg_size:
        print(f'{path}: the entries end at {pos}, the registry section at {reg_off + reg_size}', file=sys.stderr)
        return 1
    return 0


def main(argv):
    try:
        return run(argv)
    except OSError as e:
        print(f'{e.filename}: {e.strerror}', file=sys.stderr)
        return 1


def run(argv):
    commands = {'reg': (command_reg, (2, 3)), 'keys': (command_keys, (2,)), 'lnk': (command_lnk, (1,)),
                'unslog': (command_unslog, (1,))}
    if len(argv) < 2 or argv[1] not in commands or len(argv) - 2 not in commands[argv[1]][1]:
        print(__doc__, file=sys.stderr)
        return 2
    function, _ = commands[argv[1]]
    return function(*argv[2:])


if __name__ == '__main__':
    sys.exit(main(sys.argv))
