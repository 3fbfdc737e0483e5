#include "voruda/group/VorTypedGroupIterator.h"

#include "runtime/ClassBuilder.h"

namespace voruda::group {

void VorTypedGroupIterator::construct(std::shared_ptr<Members> groupMembers, Filter filter) {
    _groupMembers = std::move(groupMembers);
    _filter = std::move(filter);
    _cursor = 0;
    _length = _groupMembers ? static_cast<int32_t>(_groupMembers->size()) : 0;
}

bool VorTypedGroupIterator::hasNext() {
    while (_cursor < _length) {
        // The list may have shrunk since the iterator was made: a slot past its end reads as null.
        runtime::Ref<VorBasic> entry;
        if (_groupMembers && static_cast<std::size_t>(_cursor) < _groupMembers->size())
            entry = (*_groupMembers)[static_cast<std::size_t>(_cursor)];
        if (entry && (!_filter || _filter.call(entry))) break;
        ++_cursor;
    }
    return _cursor < _length;
}

runtime::Ref<VorBasic> VorTypedGroupIterator::next() {
    if (!hasNext()) return nullptr;
    // The filter may have shortened the list after it passed the entry.
    const auto index = static_cast<std::size_t>(_cursor++);
    return _groupMembers && index < _groupMembers->size() ? (*_groupMembers)[index] : nullptr;
}

runtime::ClassInfo& VorTypedGroupIterator::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.group.VorTypedGroupIterator", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorTypedGroupIterator>(i)
            .method("next", &VorTypedGroupIterator::next)
            .method("hasNext", &VorTypedGroupIterator::hasNext);
        return i;
    }();
    return info;
}

}  // namespace voruda::group
