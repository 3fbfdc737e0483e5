/*
 * Fills a dialog node from its constructor arguments and describes the class to the runtime. The
 * description is built on the first call to staticClassInfo and shared from then on.
 */
#include "game/DialogData.h"

#include <utility>

#include "runtime/ClassBuilder.h"

namespace game {

// Takes its arguments by value and moves them into the fields, so a caller passing temporaries
// pays for no deep copy.
void DialogData::construct(std::string id_, int32_t type_, std::string text_, Labels next_,
                           std::optional<Labels> choice_) {
    id = std::move(id_);
    type = type_;
    text = std::move(text_);
    next = std::move(next_);
    choice = std::move(choice_);
}

// The constructor's type list must follow the parameter order of construct (id, type, text, next,
// choice), not the order in which the fields are registered.
runtime::ClassInfo& DialogData::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("game.DialogData", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<DialogData>(i)
            .field("text", &DialogData::text)
            .field("type", &DialogData::type)
            .field("next", &DialogData::next)
            .field("choice", &DialogData::choice)
            .field("id", &DialogData::id)
            .staticProperty(
                "CHOICE", +[] { return CHOICE; })
            .staticProperty(
                "TALK_PLAYER", +[] { return TALK_PLAYER; })
            .staticProperty(
                "TALK_ENEMY", +[] { return TALK_ENEMY; })
            .staticProperty(
                "PUNCH", +[] { return PUNCH; })
            .staticProperty(
                "SMASH", +[] { return SMASH; })
            .constructor<std::string, int32_t, std::string, Labels, std::optional<Labels>>();
        return i;
    }();
    return info;
}

}  // namespace game
