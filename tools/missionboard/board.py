#!/usr/bin/env python3
# Writes the mission board's layout, data/scene/parts/ui/Mission.json: one row a mission in chain
# order (the rows' places name their missions), each wired to its labels, the list's visible band
# and the board; the header and card follow the credits screen's. Run from anywhere:
#   python3 tools/missionboard/board.py
import copy
import json
import pathlib

UI = pathlib.Path(__file__).resolve().parents[2] / 'data' / 'scene' / 'parts' / 'ui'


# One object a line or so: the layout stays readable in a diff.
def one(v):
    return json.dumps(v, separators=(', ', ': '))
def emit(o, ind):
    pad = ' ' * ind
    head = {k: v for k, v in o.items() if k not in ('components', 'children')}
    parts = [one(k) + ': ' + one(v) for k, v in head.items()]
    lines = [pad + '{ ' + ', '.join(parts)]
    if 'components' in o:
        comps = [pad + '    ' + one(c) for c in o['components']]
        lines[-1] += ','
        lines.append(pad + '  "components": [')
        lines.append(',\n'.join(comps))
        lines.append(pad + '  ]')
    if 'children' in o:
        lines[-1] += ','
        lines.append(pad + '  "children": [')
        lines.append(',\n'.join(emit(c, ind + 4) for c in o['children']))
        lines.append(pad + '  ]')
    lines[-1] += ' }'
    return '\n'.join(lines)
def write(path, scene):
    body = ',\n'.join(emit(o, 4) for o in scene['objects'])
    open(path, 'w').write('{ "objects": [\n' + body + '\n] }\n')


credits = json.load(open(UI / 'Credits.json'))
root_src = credits['objects'][0]
def find(o, name):
    if o['name'] == name: return o
    for c in o.get('children', []):
        r = find(c, name)
        if r: return r
animator = [c for c in root_src['components'] if c['type'] == 'UIAnimator'][0]
header_src = copy.deepcopy(find(root_src, 'Header'))
body_src = copy.deepcopy(find(root_src, 'Body'))
card_src = find(root_src, 'Card')
backdrop_src = copy.deepcopy(find(root_src, 'Backdrop'))

def retarget(o):
    s = json.dumps(o).replace('UI/Credits/', 'UI/Mission/')
    return json.loads(s)

ROOT = 'UI/Mission'
CARD = ROOT + '/Panel/Card'
LIST = CARD + '/List'
CONTENT = LIST + '/Content'

def rect(name, amin, amax, pos, size, comps=None, children=None, pivot=None, active=None):
    o = {"name": name, "rect": True, "anchorMin": amin, "anchorMax": amax,
         "anchoredPosition": pos, "sizeDelta": size}
    if pivot: o["pivot"] = pivot
    if active is not None: o["active"] = active
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

def text(t, size, color, align, bold=False, wrap=False):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align,
            "raycastTarget": False, "bold": bold, "wrap": wrap}

def image(color=None, sprite=None, raycast=False, aspect=False):
    c = {"type": "Image"}
    if color: c["color"] = color
    if sprite: c["sprite"] = sprite
    c["raycastTarget"] = raycast
    if aspect: c["preserveAspect"] = True
    return c

ROW_H = 96
GAP = 8
N = 50
GOLD = "#F2B134FF"
LIGHT = "#F4E9D8FF"
MUTED = "#A89CC8FF"

def row(i):
    p = CONTENT + '/Mission%d' % (i + 1)
    y = -(GAP + i * (ROW_H + GAP) + ROW_H / 2)
    children = [
        rect("Number", [0, 0], [0, 1], [26, 0], [44, 0],
             [text(str(i + 1), 24, GOLD, "Center", bold=True)]),
        rect("Content", [0, 0.5], [1, 1], [-31, -2], [-158, -4],
             [text("", 19, LIGHT, "Left", wrap=True)], pivot=[0.5, 0.5]),
        rect("Counter", [0, 0], [1, 0.5], [-31, 6], [-158, -12],
             [text("0/0", 18, MUTED, "Left")]),
        rect("Incomplete", [0, 0], [1, 0.5], [-31, 6], [-158, -12],
             [text("Not done yet: keep playing!", 17, "#FF7A59FF", "Right", bold=True)]),
        rect("TapToClaim", [0, 0], [1, 0.5], [-31, 6], [-158, -12],
             [text("Tap to claim!", 18, GOLD, "Right", bold=True),
              {"type": "UIRectScaleAnimator", "_animationScale": [1.1, 1.1],
               "_duration": 0.35, "_nextAnimationDelay": 0.5}], active=False),
        rect("Reward", [1, 0], [1, 1], [-54, 0], [100, 0], None, [
            rect("Plate", [0, 0], [1, 1], [0, 0], [-10, -16], [image("#0E0B18FF")]),
            rect("CoinIcon", [0, 0.5], [0, 0.5], [24, 0], [28, 28],
                 [image(sprite="HudCoin", aspect=True)]),
            rect("Amount", [0, 0], [1, 1], [16, 0], [-40, 0],
                 [text("0", 24, GOLD, "Center", bold=True)]),
        ]),
        rect("Claimed", [1, 0], [1, 1], [-54, 0], [100, 0], None, [
            rect("Check", [0.5, 0.5], [0.5, 0.5], [0, 12], [30, 28],
                 [image(sprite="IconCheck", aspect=True)]),
            rect("Label", [0, 0], [1, 0.5], [0, 8], [0, 0],
                 [text("Claimed", 17, "#5FD068FF", "Center", bold=True)]),
        ], active=False),
        rect("Locked", [0, 0], [1, 1], [0, 0], [0, 0], [image("#06040BC8")], [
            rect("Padlock", [1, 0.5], [1, 0.5], [-54, 0], [30, 36],
                 [image(sprite="IconLock", aspect=True)]),
            rect("Info", [0, 0], [1, 0.5], [-31, 4], [-158, -8], [image("#1B1530F8")], [
                rect("Label", [0, 0], [1, 1], [0, 0], [0, 0],
                     [text("Finish the one above to unlock", 15, MUTED, "Center")])]),
        ]),
    ]
    comps = [
        {"type": "Image", "color": "#1B1530FF"},
        {"type": "Button", "targetGraphic": p, "normalColor": "#1B1530FF",
         "pressedColor": "#2A2344FF", "disabledColor": "#1B1530FF",
         "onClick": ["Mission.ClaimReward"]},
        {"type": "Mission",
         "_contentText": p + "/Content", "_counterText": p + "/Counter",
         "_incompleteText": p + "/Incomplete", "_coinRewardText": p + "/Reward/Amount",
         "_lockedBackgroundObject": p + "/Locked", "_lockedImageObject": p + "/Locked/Padlock",
         "_lockedInfoTextObject": p + "/Locked/Info", "_rewardContainerObject": p + "/Reward",
         "_tapToClaimTextObject": p + "/TapToClaim", "_claimedTextObject": p + "/Claimed",
         "_missionButton": p, "_coinRect": p + "/Reward/CoinIcon",
         "_topBoundary": LIST + "/TopBoundary", "_bottomBoundary": LIST + "/BottomBoundary"},
    ]
    return rect("Mission%d" % (i + 1), [0, 1], [1, 1], [0, y], [-8, ROW_H], comps, children)

header = retarget(header_src)
title = find(header, 'Title')
for c in title['components']:
    if c['type'] == 'Text': c['text'] = 'Missions'
# The coin counter at the header's right.
title['sizeDelta'] = [0, 0]
header['children'].append(rect("CoinIcon", [1, 0.5], [1, 0.5], [-24, 0], [28, 28],
                               [image(sprite="HudCoin", aspect=True)]))
header['children'].append(rect("Coins", [1, 0.5], [1, 0.5], [-98, 0], [100, 40],
                               [text("0", 26, GOLD, "Right", bold=True),
                                {"type": "UIViewCoin", "_coinText": CARD + "/Header/Coins"}]))

list_obj = rect("List", [0, 0], [1, 1], [0, -44], [-24, -112],
                [image("#0B0914FF", raycast=True), {"type": "RectMask2D"},
                 {"type": "ScrollRect", "content": CONTENT, "viewport": LIST,
                  "horizontal": False, "vertical": True, "movementType": "Elastic"}],
                [rect("Content", [0, 1], [1, 1], [0, 0], [0, GAP + N * (ROW_H + GAP)], None,
                      [row(i) for i in range(N)], pivot=[0.5, 1]),
                 rect("TopBoundary", [0, 1], [1, 1], [0, 0], [0, 0]),
                 rect("BottomBoundary", [0, 0], [1, 0], [0, 0], [0, 0])])

card = {k: v for k, v in card_src.items() if k != 'children'}
card = retarget(card)
card['children'] = [retarget(body_src), rect("CoinLayer", [0, 0], [1, 1], [0, 0], [0, 0]),
                    header, list_obj]

root = {k: v for k, v in root_src.items() if k not in ('children', 'components')}
root['name'] = 'Mission'
root['components'] = [animator, {"type": "UIMission",
                                 "_coinCointainerRect": CARD + "/CoinLayer",
                                 "_coinRect": CARD + "/Header/CoinIcon",
                                 "_missionContainerRect": CONTENT,
                                 "_uiViewCoin": CARD + "/Header/Coins"}]
panel = {k: v for k, v in root_src['children'][0].items() if k != 'children'}
panel['children'] = [backdrop_src, card]
root['children'] = [panel]
assert 'UI/Credits' not in json.dumps(root)
write(UI / 'Mission.json', {'objects': [root]})
