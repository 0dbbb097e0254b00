"""A tiny XML writer that keeps attribute order and indentation stable, so generated files diff well."""

from xml.sax.saxutils import quoteattr


class Xml:
    def __init__(self, root, note=None, root_attrs=()):
        self.lines = ['<?xml version="1.0" encoding="UTF-8"?>']
        if note:
            self.lines.append(f"<!-- {note} -->")
        self.stack = []
        self.open(root, root_attrs)

    def _attrs(self, attrs):
        return "".join(f" {k}={quoteattr(str(v))}" for k, v in attrs)

    def _pad(self):
        return "  " * len(self.stack)

    def comment(self, text):
        self.lines.append(f"{self._pad()}<!-- {text} -->")

    def open(self, name, attrs=()):
        self.lines.append(f"{self._pad()}<{name}{self._attrs(attrs)}>")
        self.stack.append(name)

    def close(self):
        name = self.stack.pop()
        self.lines.append(f"{self._pad()}</{name}>")

    def leaf(self, name, attrs=(), text=None):
        if text is None:
            self.lines.append(f"{self._pad()}<{name}{self._attrs(attrs)}/>")
        else:
            self.lines.append(f"{self._pad()}<{name}{self._attrs(attrs)}>{text}</{name}>")

    def text(self):
        while self.stack:
            self.close()
        return "\n".join(self.lines) + "\n"
