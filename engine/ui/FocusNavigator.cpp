/*
 * Gives the keys a focused control, worked out afresh in each Input phase. `Collect` lists the
 * enabled groups and their reachable controls, the last group with a control becomes the owner, a
 * pointer press may pick the focus, `Validate` replaces a selection that is gone, and only then do
 * the direction and submit keys act. A candidate's `group` is an index into `groups_`, and `Find`
 * and `Members` return pointers into `candidates_`, so all of these hold only until the next
 * `Collect`.
 */
#include "engine/ui/FocusNavigator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/FocusGroup.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
namespace {
std::vector<FocusNavigator*>& Navigators() {
    static std::vector<FocusNavigator*> all;
    return all;
}

// Whether the object is a control the focus can rest on now.
bool IsControl(const GameObject& o) {
    if (const Button* b = o.GetComponent<Button>(); b && b->enabled() && b->interactable) return true;
    const InputField* f = o.GetComponent<InputField>();
    return f && f->enabled() && f->interactable;
}

Vec2 Centre(const ScreenRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

constexpr Key DIRECTIONS[] = {Key::Left, Key::Right, Key::Up, Key::Down};
}  // namespace

bool FocusGroup::IsFocusOwner() const {
    const GameObject* o = gameObject();
    const FocusNavigator* navigator = o ? FocusNavigator::Of(o->runtime()) : nullptr;
    // Answers from the navigator's last Input phase; a group opened since then is not the owner
    // yet.
    return navigator && navigator->owner() == this;
}

FocusNavigator::FocusNavigator(Runtime& runtime) : runtime_(runtime) {
    Navigators().push_back(this);
    runtime_.AddSystem(this);
}

FocusNavigator::~FocusNavigator() {
    runtime_.RemoveSystem(this);
    std::erase(Navigators(), this);
}

FocusNavigator* FocusNavigator::Of(const Runtime& runtime) {
    for (FocusNavigator* n : Navigators()) {
        if (&n->runtime_ == &runtime) return n;
    }
    return nullptr;
}

FocusGroup* FocusNavigator::owner() const { return owner_.Get(); }

GameObject* FocusNavigator::focused() const {
    const FocusGroup* group = owner();
    return group ? group->selected() : nullptr;
}

// Hiding the mark leaves the focus where it is, so the keys can bring it back on the same control.
GameObject* FocusNavigator::marked() const { return markVisible_ ? focused() : nullptr; }

void FocusNavigator::Collect() {
    groups_.clear();
    candidates_.clear();
    struct Walker {
        FocusNavigator& self;
        void Walk(GameObject& o, const UiSpace& space, int group) {
            if (auto* g = o.GetComponent<FocusGroup>(); g && g->enabled()) {
                // `group` is passed by value, so a nested group claims only its own subtree and
                // later siblings stay with the outer one. A disabled group changes nothing,
                // leaving its controls to the group above, and -1 means outside every group.
                group = static_cast<int>(self.groups_.size());
                self.groups_.push_back(g);
            }
            if (group >= 0 && IsControl(o)) self.candidates_.push_back({&o, space.ScreenRectOf(), group});
            for (Transform* child : o.transform().children()) {
                GameObject& c = child->gameObject();
                if (c.activeSelf() && c.IsAlive()) Walk(c, RectTransform::Layout(space, c), group);
            }
        }
    } walker{*this};
    static std::vector<Canvas*> roots;  // kept between frames: no allocation once grown
    Canvas::RootsInOrder(runtime_, roots);
    for (Canvas* canvas : roots) walker.Walk(*canvas->gameObject(), RectTransform::RootSpace(), -1);
    if (groups_.empty()) return;
    // Only what a finger could press: not under a backdrop, not shrunk to nothing.
    std::erase_if(candidates_, [this](const Candidate& c) {
        // Only the centre is tested: a control covered in the middle drops out even if its edges
        // can still be pressed.
        return c.rect.w <= 0 || c.rect.h <= 0 || EventSystem::TargetAt(runtime_, Centre(c.rect)) != c.object;
    });
}

std::vector<const FocusNavigator::Candidate*> FocusNavigator::Members(const FocusGroup& group) const {
    std::vector<const Candidate*> members;
    for (const Candidate& c : candidates_) {
        if (groups_[static_cast<size_t>(c.group)] == &group) members.push_back(&c);
    }
    // Reading order: rows from the top (their middles within half the lower one's height), each
    // from the left.
    std::sort(members.begin(), members.end(), [](const Candidate* a, const Candidate* b) {
        return Centre(a->rect).y > Centre(b->rect).y;
    });
    std::vector<int> row(members.size(), 0);
    for (size_t i = 1, start = 0; i < members.size(); ++i) {
        const float tolerance = std::min(members[start]->rect.h, members[i]->rect.h) / 2;
        // Each control is compared with the first of its row, not with its neighbour, or a
        // slanting line of controls would merge into one row. With heights of 40 and centres at
        // 100, 85 and 70 the tolerance is 20: 85 joins the row of 100, while 70 is 30 below it and
        // starts a new one. A single sort with this tolerance would not do, since "same row" is
        // not transitive and `std::sort` needs a consistent order.
        if (Centre(members[start]->rect).y - Centre(members[i]->rect).y > tolerance) start = i;
        row[i] = static_cast<int>(start);
    }
    std::vector<size_t> order(members.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices rather than the members, because `row` is looked up by the position from the
    // first sort.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return row[a] != row[b] ? row[a] < row[b] : Centre(members[a]->rect).x < Centre(members[b]->rect).x;
    });
    std::vector<const Candidate*> sorted;
    for (size_t i : order) sorted.push_back(members[i]);
    return sorted;
}

const FocusNavigator::Candidate* FocusNavigator::Find(const GameObject* object) const {
    if (!object) return nullptr;
    for (const Candidate& c : candidates_) {
        if (c.object == object) return &c;
    }
    return nullptr;
}

void FocusNavigator::Validate(FocusGroup& group) {
    const auto mine = [&](const GameObject* o) -> const Candidate* {
        const Candidate* c = Find(o);
        return c && groups_[static_cast<size_t>(c->group)] == &group ? c : nullptr;
    };
    const Candidate* first = mine(group.firstSelected.Get());
    // Until the player moves the focus, `firstSelected` wins whenever it is reachable, even over a
    // selection that is still valid.
    if (!group.chosen_ && first) {
        group.selected_ = first->object;
        return;
    }
    // From here on a reachable selection is kept; `firstSelected` and then reading order serve
    // only to replace one that is gone.
    if (mine(group.selected_.Get())) return;
    const std::vector<const Candidate*> members = Members(group);
    if (first) group.selected_ = first->object;
    else if (!members.empty()) group.selected_ = members.front()->object;
}

void FocusNavigator::Move(FocusGroup& group, Key direction) {
    const std::vector<const Candidate*> members = Members(group);
    const Candidate* from = Find(group.selected());
    if (!from || members.size() < 2) return;
    const Vec2 at = Centre(from->rect);
    const bool horizontal = direction == Key::Left || direction == Key::Right;
    const float sign = direction == Key::Right || direction == Key::Up ? 1.0f : -1.0f;
    const Candidate* best = nullptr;
    float bestScore = 0;
    for (const Candidate* c : members) {
        if (c == from) continue;
        const Vec2 to = Centre(c->rect);
        const float along = sign * (horizontal ? to.x - at.x : to.y - at.y);
        // Drops what lies behind or level with the focused control. Y grows upwards here, so Up
        // has the positive sign.
        if (along < 1) continue;
        // Across: aligned within the smaller half-size counts as straight ahead.
        const float across = std::fabs(horizontal ? to.y - at.y : to.x - at.x);
        const float aligned = horizontal ? std::min(from->rect.h, c->rect.h) / 2 : std::min(from->rect.w, c->rect.w) / 2;
        // The lowest score wins, and sideways distance beyond the aligned zone costs double. Going
        // right from a control 40 high, one of the same size 120 ahead scores 120; another 60
        // ahead but 50 higher scores 60 + 2 * 30 + 0.5 = 120.5 and loses. The small last term
        // separates controls that both count as aligned.
        const float score = along + 2 * std::max(0.0f, across - aligned) + 0.01f * across;
        if (!best || score < bestScore) {
            best = c;
            bestScore = score;
        }
    }
    if (!best && horizontal) {
        // Nothing that way: the previous or next control in reading order, round the ends.
        const auto it = std::find(members.begin(), members.end(), from);
        const auto i = static_cast<long>(it - members.begin());
        const auto n = static_cast<long>(members.size());
        // In C++ the remainder of a negative number is not positive, hence the added n: from the
        // first of three going left, (-1 + 3) % 3 gives 2, the last. Up and down do not wrap.
        best = members[static_cast<size_t>(((i + (sign > 0 ? 1 : -1)) % n + n) % n)];
    }
    if (!best) return;
    group.selected_ = best->object;
    group.chosen_ = true;
}

void FocusNavigator::Press(FocusGroup& group) {
    GameObject* target = group.selected();
    const Candidate* c = Find(target);
    // Leaves the key downs unconsumed when there is nothing to press.
    if (!c) return;
    const Vec2 at = Centre(c->rect);
    EventSystem::Tap(target, {KEY_FINGER, at, at});
    Input::ConsumeKeyDowns();
}

Key FocusNavigator::HeldDirection() {
    for (Key k : DIRECTIONS) {
        // A fresh key down takes over from a held one and restarts the delay; of two in the same
        // frame, the first in `DIRECTIONS` wins. `Key::Count` stands for no direction.
        if (Input::GetKeyDown(k)) {
            repeatKey_ = k;
            repeatFrames_ = 0;
            return k;
        }
    }
    if (repeatKey_ == Key::Count || !Input::GetKey(repeatKey_)) {
        repeatKey_ = Key::Count;
        return Key::Count;
    }
    ++repeatFrames_;
    // The first repeat comes when `repeatFrames_` reaches the delay, making `past` 0, and then
    // once every `REPEAT_EVERY_FRAMES`.
    const int past = repeatFrames_ - REPEAT_DELAY_FRAMES;
    return past >= 0 && past % REPEAT_EVERY_FRAMES == 0 ? repeatKey_ : Key::Count;
}

void FocusNavigator::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    const PointerEvent* press = nullptr;
    for (const PointerEvent& e : Input::pointerEvents()) {
        if (e.type == PointerEvent::Type::Down) press = &e;
    }
    bool keyPressed = false;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) keyPressed = keyPressed || Input::GetKeyDown(static_cast<Key>(k));
    // The mark as it was before this frame: a key player's first arrow only brings it back.
    const bool wasVisible = markVisible_ && !press;
    // The key check comes second, so a frame with both a press and a key ends with the mark shown;
    // `wasVisible` is still false then, and an arrow does not move the focus.
    if (press) markVisible_ = false;
    if (keyPressed) markVisible_ = true;

    // A text field being edited takes the keys, also in the frame its edit ends (Return).
    const bool wasEditing = editing_;
    editing_ = InputField::Focused() != nullptr;

    Collect();
    // The last group drawn that has a control owns the focus.
    int top = -1;
    // Groups are numbered in drawing order, so the highest index among the candidates is the last
    // drawn group that has a reachable control. A dialog without any leaves the focus to the
    // screen below.
    for (const Candidate& c : candidates_) top = std::max(top, c.group);
    FocusGroup* group = top >= 0 ? groups_[static_cast<size_t>(top)] : nullptr;
    owner_ = group;
    if (!group) {
        // Forgets the held arrow, so it does not go on repeating in a group that appears later.
        repeatKey_ = Key::Count;
        return;
    }
    if (press) {
        const Candidate* pressed = Find(EventSystem::TargetAt(runtime_, press->position));
        // A press outside the owning group hides the mark but leaves the selection alone.
        if (pressed && pressed->group == top) {
            group->selected_ = pressed->object;
            group->chosen_ = true;
        }
    }
    // Must follow the press, which sets `chosen_`, and precede `Move` and `Press`, which do
    // nothing unless the selection is a current candidate.
    Validate(*group);
    if (editing_ || wasEditing) {
        repeatKey_ = Key::Count;
        return;
    }
    // Called even while the mark is hidden, to keep the repeat count going: an arrow that only
    // brought the mark back starts moving the focus if it is held past the delay.
    const Key direction = HeldDirection();
    if (direction != Key::Count && wasVisible) Move(*group, direction);
    // Not tied to `wasVisible`: submit presses the selected control even if the mark was hidden,
    // and after a move in the same frame it presses the new one.
    if (Input::GetKeyDown(Key::Submit)) Press(*group);
}

}  // namespace engine
