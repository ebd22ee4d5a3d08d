/*
 * Binds the names that stored data uses for UI components and their fields to the C++ classes and
 * members behind them. RegisterUiComponents fills the registry it is given. Plain members are
 * bound directly, while values that need converting or must go through a method have small
 * setters. Those setters return whether the stored value could be used. Enumerations share
 * SetEnum, which looks names up in the tables below, so the order of each table is part of how
 * stored data is read.
 */
#include "engine/ui/UiComponents.hpp"

#include <array>
#include <string_view>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusGroup.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
namespace {
// Reads an enumeration stored by name or by number.
template <typename E, size_t N>
bool SetEnum(E& out, const FieldValue& v, const std::array<std::string_view, N>& names) {
    // A name is tried first. A string that matches none falls through to the number check, and
    // when that fails too, out keeps its former value and the caller gets false.
    if (auto s = v.AsString()) {
        for (size_t i = 0; i < N; ++i) {
            if (names[i] == *s) {
                out = static_cast<E>(i);
                return true;
            }
        }
    }
    // The range is tested on the double, before the cast, so NaN and out-of-range numbers never
    // reach the enumeration. Fractions are cut off: with three names, 2.7 gives entry 2, while 3
    // and -0.5 are refused.
    if (auto n = v.AsNumber(); n && *n >= 0 && *n < static_cast<double>(N)) {
        out = static_cast<E>(static_cast<int>(*n));
        return true;
    }
    return false;
}

// SetEnum casts a name's position in these tables straight to the enumeration, so each table must
// keep the order of its enumerators. "MiddleLeft" is at index 3 of ANCHORS, as it is in
// Text::Anchor. A new enumerator needs its name at the same position here, or stored names would
// select the wrong value.
constexpr std::array<std::string_view, 2> IMAGE_TYPES{"Simple", "Filled"};
constexpr std::array<std::string_view, 3> FILL_METHODS{"Horizontal", "Vertical", "Radial360"};
constexpr std::array<std::string_view, 9> ANCHORS{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}  // namespace

void RegisterUiComponents(ComponentRegistry& registry) {
    // Canvas stands for the whole set because it is registered first. Registering "Canvas"
    // anywhere else beforehand would make this return early and leave out the other components.
    if (registry.Contains("Canvas")) return;  // already done for this registry (tests and start-up both call it)
    registry.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    registry.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Setter("anchoredPosition", [](RectTransform& r, const FieldValue& v, ObjectLinker&) {
            // The stored value is read as a three-part vector and its z is dropped. It goes
            // through SetAnchoredPosition instead of a member binding. A value that is no vector
            // leaves the rectangle as it was and reports false.
            auto p = v.AsVec3();
            if (p) r.SetAnchoredPosition(p->XY());
            return p.has_value();
        });
    registry.Register<Image>("Image")
        .Setter("sprite",
                [](Image& i, const FieldValue& v, ObjectLinker&) {
                    auto name = v.AsString();
                    // Null is a valid value here and sets the empty sprite name. A value that is
                    // neither a string nor null leaves the present sprite alone and is reported as
                    // not usable.
                    if (name || v.IsNull()) i.SetSprite(name.value_or(""));
                    return name.has_value() || v.IsNull();
                })
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Setter("type", [](Image& i, const FieldValue& v, ObjectLinker&) { return SetEnum(i.type, v, IMAGE_TYPES); })
        .Setter("fillMethod", [](Image& i, const FieldValue& v, ObjectLinker&) { return SetEnum(i.fillMethod, v, FILL_METHODS); })
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise);
    // Text's constructor sets raycastTarget to false, so binding the field here is what lets
    // stored data turn it on for a single text.
    registry.Register<Text>("Text")
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("fontSize", &Text::fontSize)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("translate", &Text::translate)
        .Setter("alignment", [](Text& t, const FieldValue& v, ObjectLinker&) { return SetEnum(t.alignment, v, ANCHORS); });
    registry.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("targetGraphic", &Button::targetGraphic);
    registry.Register<FocusGroup>("FocusGroup").Field("firstSelected", &FocusGroup::firstSelected);
    registry.Register<GridLayoutGroup>("GridLayoutGroup")
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    registry.Register<InputField>("InputField")
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("caretColor", &InputField::caretColor)
        .Field("color", &InputField::color)
        .Field("raycastTarget", &InputField::raycastTarget);
}

}  // namespace engine
