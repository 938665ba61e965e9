#!/usr/bin/env python3
"""Writes data/examples/demo.$$$: a message that plays every board effect once, in all four fonts.

Run from anywhere: python3 scripts/make_demo.py [OUT]
"""
import os
import sys

FONT = {0: 17, 1: 18, 2: 19, 3: 20}

# Effect codes; the ones marked True take the 12 characters after them as their screen.
EFFECTS = {
    "clear": (1, False), "opening": (2, True), "closing": (3, False),
    "horizontal_rotation": (5, True), "pause": (7, False), "down_from_right": (8, True),
    "up_from_left": (9, True), "vertical_rotation": (10, True), "up_from_right": (11, True),
    "surfacing_line": (12, True), "down_from_left": (13, True), "falling_line": (14, True),
    "flicker": (15, True), "typewriter": (16, True), "erasing": (21, False),
    "fast_fill": (22, True), "fly_out": (23, False), "instant_line": (24, True),
    "bubble_down": (25, True), "arc_down": (26, True), "bubble_up": (27, True),
    "arc_up": (28, True), "scissors": (29, True), "curtain": (30, True),
    "random_dots": (31, True),
}

# The message, element by element: ("font", n), ("text", running text) or (effect, screen).
MESSAGE = [
    ("font", 0),
    ("text", "   Табло бегущей строки:  25 эффектов, 4 шрифта   "),
    ("opening", "Раскрытие..."),
    ("pause", None),
    ("closing", None),
    ("font", 1),
    ("horizontal_rotation", "  Вращение  "),
    ("vertical_rotation", "ВЕРТИКАЛЬНО!"),
    ("erasing", None),
    ("down_from_left", "Вниз слева  "),
    ("down_from_right", " Вниз справа"),
    ("up_from_left", "Вверх слева "),
    ("up_from_right", "Вверх справа"),
    ("font", 2),
    ("surfacing_line", "Всплывающая "),
    ("falling_line", "  Падающая  "),
    ("flicker", "  Мерцание  "),
    ("typewriter", "Пишущая маш."),
    ("clear", None),
    ("fast_fill", "   Быстрая! "),
    ("fly_out", None),
    ("font", 3),
    ("instant_line", " Мгновенно! "),
    ("arc_down", " Дуга вниз  "),
    ("arc_up", " Дуга вверх "),
    ("bubble_down", "Пузырь вниз "),
    ("bubble_up", "Пузырь вверх"),
    ("scissors", "  Ножницы   "),
    ("curtain", "   Шторка   "),
    ("random_dots", "Случ. точки "),
    ("font", 0),
    ("text", "   До свидания!   "),
]


def build():
    out = bytearray()
    used = set()
    fonts = set()
    for kind, arg in MESSAGE:
        if kind == "font":
            out.append(FONT[arg])
            fonts.add(arg)
        elif kind == "text":
            out += arg.encode("cp866")
        else:
            code, group = EFFECTS[kind]
            assert kind not in used, kind + " twice"
            used.add(kind)
            out.append(code)
            if group:
                screen = arg.encode("cp866")
                assert len(screen) == 12, f"{kind}: screen of {len(screen)} characters"
                assert all(b >= 32 for b in screen)
                out += screen
            else:
                assert arg is None
    assert used == set(EFFECTS), sorted(set(EFFECTS) - used)
    assert fonts == {0, 1, 2, 3}
    assert 0 not in out and len(out) <= 5900
    return bytes(out)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "examples", "demo.$$$")
    data = build()
    with open(path, "wb") as f:
        f.write(data)
    print(f"{path}: {len(data)} bytes")


if __name__ == "__main__":
    main()
