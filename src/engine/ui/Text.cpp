// Text label state and registration.
#include "engine/ui/Text.h"

#include "engine/render/TextLayout.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// Holds a label's text settings and reports its size to layout. Each setter that finds a new value
// goes through Changed, which bumps the revision and queues a rebuild. The rebuild reads
// preferredSize, where Measure lays the text out again only if the revision, scale or wrap width
// differs from the cached one.
void Text::set_text(const std::string& value) {
    if (value != _text) {
        _text = value;
        Changed();
    }
}

void Text::set_fontSize(float size) {
    if (size != _fontSize) {
        _fontSize = size;
        Changed();
    }
}

void Text::set_alignment(TextAlignment a) {
    if (a != _alignment) {
        _alignment = a;
        Changed();
    }
}

void Text::set_wrap(bool w) {
    if (w != _wrap) {
        _wrap = w;
        Changed();
    }
}

void Text::set_bold(bool b) {
    if (b != _bold) {
        _bold = b;
        Changed();
    }
}

void Text::Changed() {
    ++_revision;
    QueueLayout();
}

void Text::QueueLayout() {
    // A label not yet attached to an object, or without a rect, queues nothing.
    if (RectTransform* rt = gameObject() != nullptr ? rectTransform() : nullptr) {
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
    }
}

void Text::OnEnable() {
    QueueLayout();
}

void Text::OnDisable() {
    QueueLayout();
}

float Text::minSize(int /*axis*/) const {
    return 0.0f;
}

float Text::preferredSize(int axis) const {
    if (axis == 0) {
        return Measure(_unwrapped, 0.0f).x;
    }
    const RectTransform* rt = rectTransform();
    // Measure takes 0 as no wrapping, so a collapsed rect is kept at 1 or more.
    float wrapWidth = _wrap && rt != nullptr ? std::max(1.0f, rt->rect().width) : 0.0f;
    return Measure(_wrapped, wrapWidth).y;
}

float Text::flexibleSize(int /*axis*/) const {
    return 0.0f;
}

// Laid out exactly as TextRenderer draws it (same pixel size, same wrap width in pixels), so
// the size matches the drawn block.
Vector2 Text::Measure(Measured& cache, float wrapWidth) const {
    float scale = TextRenderer::ScaleFactorOf(*this);
    float wrapPixels = wrapWidth > 0.0f ? std::max(1.0f, std::round(wrapWidth * scale)) : 0.0f;
    if (cache.valid && cache.revision == _revision && cache.scale == scale &&
        cache.wrapPixels == wrapPixels) {
        return cache.size;
    }
    // Scratch storage shared by all labels, so two calls must not overlap.
    static TextLayout layout;
    static std::vector<RichTextRun> runs;
    RichText::Parse(_text, _fontSize, _bold, runs);
    FontCache& fonts = TextRenderer::Instance().fonts();
    fonts.Trim();
    // The enum runs in rows of three, so the remainder is the column: BottomRight is 8, 8 % 3 is
    // 2, giving 1.0.
    float alignX = static_cast<float>(static_cast<int>(_alignment) % 3) * 0.5f;
    layout.Build(_text, runs, scale, wrapPixels, alignX, fonts);
    // Pixels go back to canvas units: 300 pixels at scale 1.5 are 200 units.
    cache = {
        true,
        _revision,
        scale,
        wrapPixels,
        {static_cast<float>(layout.width()) / scale, static_cast<float>(layout.height()) / scale}};
    return cache.size;
}

template <> void ComponentRegistration<Text>::Describe(TypeBuilder<Text>& b) {
    b.Field("text", &Text::_text)
        .Field("color", &Text::_color)
        .Field("raycastTarget", &Text::_raycastTarget)
        .Field("fontSize", &Text::_fontSize)
        .Field("alignment", &Text::_alignment)
        .Field("wrap", &Text::_wrap)
        .Field("bold", &Text::_bold);
}
DEEPSHOT_REGISTER(Text);

} // namespace engine
