#!/usr/bin/env python3
"""Generates the shop screen's layout (data/scene/parts/ui/Shop.json): the card, the pager with
one page per gun, its arrows and the grid of jump buttons. Python 3, no third-party modules.

    python3 tools/shop/layout.py data/scene/parts/ui/Shop.json

Pages and jump buttons are laid out in gun order: their sibling index is their gun.
"""
import json, sys

GUNS = 50
ROOT = "UI/Shop"
CARD = ROOT + "/Panel/Card"
PAGER = CARD + "/Pager"
PAGE_W, PAGE_H = 380, 360
JUMP, JUMP_GAP, JUMP_COLUMNS = 32, 4, 10

DARK = "#0E0B18FF"
BODY = "#241D3DFF"
HEAD = "#2F2652FF"
GOLD = "#F2B134FF"
CREAM = "#F4E9D8FF"


def rect(name, anchor_min, anchor_max, pos, size, pivot=None, components=None, children=None,
         active=None):
    o = {"name": name, "rect": True, "anchorMin": anchor_min, "anchorMax": anchor_max,
         "anchoredPosition": pos, "sizeDelta": size}
    if pivot is not None:
        o["pivot"] = pivot
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def fill(name, size=(0, 0), components=None, children=None):
    return rect(name, [0, 0], [1, 1], [0, 0], list(size), components=components,
                children=children)


def text(value, size, color, bold=False, wrap=False, alignment="Center"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color,
            "alignment": alignment, "raycastTarget": False, "bold": bold, "wrap": wrap}


def image(color, sprite=None, raycast=None, aspect=None):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if raycast is not None:
        c["raycastTarget"] = raycast
    if aspect:
        c["preserveAspect"] = True
    return c


def button(path, on_click, normal, pressed, disabled, width, ripple=True):
    comps = [image(DARK),
             {"type": "Button", "targetGraphic": path + "/Face", "normalColor": normal,
              "pressedColor": pressed, "disabledColor": disabled, "onClick": on_click}]
    face_children = []
    face_comps = [image("#FFFFFFFF")]
    if not ripple:
        # Fifty of these sit in the scene: every component costs each frame's walks.
        return comps, face_comps, face_children
    comps.append({"type": "UIButtonAndroidNativeAnimation", "_circleImage": path + "/Face/Ripple",
                      "_pressedColor": "#FFFFFF55", "_animationDuration": 0.5})
    face_comps.append({"type": "RectMask2D"})
    face_children.append(rect("Ripple", [0.5, 0.5], [0.5, 0.5], [0, 0],
                                  [round(2.2 * width, 1)] * 2,
                                  components=[image("#FFFFFF55", "UiCircle", raycast=False)]))
    return comps, face_comps, face_children


def page(i):
    path = f"{PAGER}/Content/Page{i + 1}"
    action = path + "/Action"
    comps, face_comps, face_children = button(action, [], "#3FA34DFF", "#2C7536FF", "#6B5A3AFF", 320,
                                             ripple=False)
    face_children += [
        rect("State", [0, 0.5], [0, 0.5], [14, 0], [56, 24], pivot=[0, 0.5],
             components=[image("#FFFFFFFF", "ShopPurchase", raycast=False, aspect=True)]),
        rect("Label", [0, 0], [1, 1], [30, 0], [-70, 0],
             components=[text("TAP TO PURCHASE", 24, "#1B1730FF", bold=True)]),
    ]
    return rect(f"Page{i + 1}", [0.5, 0.5], [0.5, 0.5], [0, 0], [PAGE_W, PAGE_H], components=[
        {"type": "ShopItem", "_interactButton": action, "_titleText": path + "/Title",
         "_itemImage": path + "/Frame/Gun", "_interactImage": action + "/Face/State",
         "_priceText": path + "/Price/Label", "_itemInfoText": path + "/Info",
         "_interactText": action + "/Face/Label"}], children=[
        rect("Title", [0, 1], [1, 1], [0, -6], [-20, 44], pivot=[0.5, 1],
             components=[text("", 34, GOLD, bold=True)]),
        rect("Frame", [0.5, 1], [0.5, 1], [0, -54], [280, 150], pivot=[0.5, 1],
             components=[image(DARK)], children=[
                 rect("Gun", [0.5, 0.5], [0.5, 0.5], [0, 0], [240, 132],
                      components=[image("#FFFFFFFF", "Gun1", raycast=False, aspect=True)])]),
        rect("Info", [0, 1], [1, 1], [0, -212], [-30, 64], pivot=[0.5, 1],
             components=[text("", 22, CREAM, wrap=True)]),
        rect("Price", [0.5, 1], [0.5, 1], [0, -218], [200, 48], pivot=[0.5, 1], children=[
            rect("Coin", [0, 0.5], [0, 0.5], [20, 0], [36, 36], pivot=[0, 0.5],
                 components=[image("#FFFFFFFF", "HudCoin", raycast=False, aspect=True)]),
            rect("Label", [0, 0], [1, 1], [28, 0], [-56, 0],
                 components=[text("0", 36, "#FFD700FF", bold=True)])]),
        rect("Action", [0.5, 0], [0.5, 0], [0, 8], [320, 66], pivot=[0.5, 0], components=comps,
             children=[fill("Face", (-8, -8), face_comps, face_children)]),
    ])


def jump(i):
    path = f"{CARD}/Jumps/Jump{i + 1}"
    col, row = i % JUMP_COLUMNS, i // JUMP_COLUMNS
    step = JUMP + JUMP_GAP
    x = -((JUMP_COLUMNS - 1) * step) / 2 + col * step
    y = -row * step
    return rect(f"Jump{i + 1}", [0.5, 1], [0.5, 1], [x, y], [JUMP, JUMP], pivot=[0.5, 1],
                components=[
                    image("#E07A2EFF"),
                    {"type": "Button", "targetGraphic": path + "/Gun", "normalColor": "#FFFFFFFF",
                     "pressedColor": "#B0B0B0FF", "disabledColor": "#808080FF",
                     "onClick": ["ShopButton.GoToPageByIndex"]},
                    {"type": "ShopButton", "_uiSnapScroll": PAGER, "_buttonImage": path + "/Gun"}],
                children=[fill("Gun", (-8, -8), [image("#FFFFFFFF", "Gun1", raycast=False,
                                                          aspect=True)])])


def arrow(name, side, icon_rotation, on_click):
    path = f"{CARD}/{name}"
    comps, face_comps, face_children = button(path, on_click, "#4A3F78FF", "#352C5AFF", "#2A2344FF", 72)
    icon = rect("Icon", [0.5, 0.5], [0.5, 0.5], [0, 0], [30, 26],
                components=[image("#FFFFFFFF", "IconBack", raycast=False, aspect=True)])
    if icon_rotation:
        icon["rotation"] = [0, 0, icon_rotation]
    face_children.append(icon)
    x = 20 if side == 0 else -20
    return rect(name, [side, 1], [side, 1], [x, -460], [72, 52], pivot=[side, 1],
                components=comps, children=[fill("Face", (-8, -8), face_comps, face_children)])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "data/scene/parts/ui/Shop.json"
    back_comps, back_face, back_children = button(CARD + "/Header/Back", ["UIController.UIHide"],
                                                  "#4A3F78FF", "#352C5AFF", "#2A2344FF", 64)
    back_children.append(rect("Icon", [0.5, 0.5], [0.5, 0.5], [0, 0], [30, 26],
                              components=[image("#FFFFFFFF", "IconBack", raycast=False, aspect=True)]))
    header = rect("Header", [0, 1], [1, 1], [0, -4], [-8, 80], pivot=[0.5, 1],
                  components=[image(HEAD)], children=[
        rect("Back", [0, 0.5], [0, 0.5], [12, 0], [64, 56], pivot=[0, 0.5], components=back_comps,
             children=[fill("Face", (-8, -8), back_face, back_children)]),
        fill("Title", components=[text("Shop", 40, GOLD, bold=True)]),
        rect("Coins", [1, 0.5], [1, 0.5], [-12, 0], [130, 48], pivot=[1, 0.5],
             components=[image(DARK)], children=[
                 rect("Icon", [0, 0.5], [0, 0.5], [8, 0], [32, 32], pivot=[0, 0.5],
                      components=[image("#FFFFFFFF", "HudCoin", raycast=False, aspect=True)]),
                 rect("Label", [0, 0], [1, 1], [20, 0], [-52, 0],
                      components=[text("0", 28, "#FFD700FF", bold=True, alignment="Right")])]),
    ])
    pager = rect("Pager", [0.5, 1], [0.5, 1], [0, -92], [PAGE_W, PAGE_H], pivot=[0.5, 1],
                 components=[
                     image("#00000000"), {"type": "RectMask2D"},
                     {"type": "ScrollRect", "content": PAGER + "/Content", "horizontal": True,
                      "vertical": False, "movementType": "Elastic", "inertia": False},
                     {"type": "UISnapScroll", "_startPage": 0, "_fastSwipeThresholdTime": 0.3,
                      "_fastSwipeThresholdDistance": 20, "_decelerationRate": 12,
                      "_previousPageButton": CARD + "/Previous",
                      "_nextPageButton": CARD + "/Next",
                      "_previousPageButtonChildImage": CARD + "/Previous/Face/Icon",
                      "_nextPageButtonChildImage": CARD + "/Next/Face/Icon",
                      "_childFadeAmount": 0.3}],
                 children=[rect("Content", [0.5, 0.5], [0.5, 0.5], [0, 0], [0, 0],
                                children=[page(i) for i in range(GUNS)])])
    hint = rect("Hint", [0.5, 1], [0.5, 1], [0, -464], [220, 44], pivot=[0.5, 1],
                components=[text("Swipe for more guns", 20, "#A99FC4FF")])
    jumps = rect("Jumps", [0.5, 1], [0.5, 1], [0, -526], [JUMP_COLUMNS * (JUMP + JUMP_GAP), 180],
                 pivot=[0.5, 1], children=[jump(i) for i in range(GUNS)])
    # The narrowest phone leaves a canvas some 435 units wide, the tablet some 740 high.
    card = rect("Card", [0.5, 0.5], [0.5, 0.5], [0, 0], [420, 720], components=[image(DARK)],
                children=[fill("Body", (-8, -8), [image(BODY)]), header, pager,
                          arrow("Previous", 0, 0, ["UISnapScroll.PreviousPage"]),
                          arrow("Next", 1, 180, ["UISnapScroll.NextPage"]), hint, jumps])
    shop = rect("Shop", [0, 0], [1, 1], [0, 0], [0, 0], components=[
        {"type": "UIAnimator", "_displayAnimation": "RightToCenter", "_hideAnimation": "CenterToRight",
         "_displayDuration": 0.22, "_hideDuration": 0.16, "_displayEase": "OutCubic",
         "_hideEase": "InCubic"},
        {"type": "UIShop", "_shopItemContainerTransform": PAGER + "/Content", "_uiSnapScroll": PAGER,
         "_shopButtonContainerTransform": CARD + "/Jumps", "_coinText": CARD + "/Header/Coins/Label"}],
        children=[fill("Panel", children=[fill("Backdrop", components=[image("#06040BE6")]), card])])
    del shop["anchoredPosition"]
    with open(out, "w") as f:
        json.dump({"objects": [shop]}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
