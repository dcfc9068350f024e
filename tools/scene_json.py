"""Pieces shared by the scene generators (tools/test_scene, tools/demo): objects and
bound calls as scene files write them, and the file layout: compact where a value fits
on a line, indented where it does not."""
import json


def pretty(o, level=0, prefix=0, width=110):
    # Word joiners (no-break markers in texts) are invisible: written as escapes.
    c = json.dumps(o, ensure_ascii=False).replace("\u2060", "\\u2060")
    if len(c) + 2 * level + prefix <= width or not isinstance(o, (dict, list)): return c
    sp = "  " * (level + 1); end = "  " * level
    if isinstance(o, dict):
        items = [sp + json.dumps(k, ensure_ascii=False) + ": " + pretty(v, level + 1, len(k) + 4, width) for k, v in o.items()]
        return "{\n" + ",\n".join(items) + "\n" + end + "}"
    return "[\n" + ",\n".join(sp + pretty(v, level + 1, 0, width) for v in o) + "\n" + end + "]"


def call(target, method, arg=None, component=None, dynamic=None):
    c = {"target": target, "method": method}
    if arg is not None: c["arg"] = arg
    if component: c["component"] = component
    if dynamic: c["dynamic"] = True
    return c


def obj(name, comps=None, children=None, active=True, layer=None, pos=None, rot=None, scale=None):
    """A scene object; `pos` may leave out z."""
    o = {"name": name}
    if layer is not None: o["layer"] = layer
    if not active: o["active"] = False
    if pos is not None: o["position"] = [pos[0], pos[1], pos[2] if len(pos) > 2 else 0]
    if rot is not None: o["rotation"] = rot
    if scale is not None: o["scale"] = scale
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o
