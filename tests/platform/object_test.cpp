#include "platform/object.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

struct Marker {
    virtual ~Marker() = default;
    int mark = 7;
};

// Many classes, some carrying a second base in front of Object, so that the
// cast has to move the pointer and the remembered answers overflow.
template<int N>
struct Node : Marker, Object {
    int id = N;
};
template<int N>
struct Plain : Object {
    int id = N;
};

template<int... N>
void checkAll(std::integer_sequence<int, N...>)
{
    const std::vector<ObjectPtr> nodes{std::make_shared<Node<N>>()...};
    const std::vector<ObjectPtr> plains{std::make_shared<Plain<N>>()...};
    for (int round = 0; round < 2; ++round) { // the second round reads the remembered answers
        for (const ObjectPtr &node : nodes) {
            Marker *marker = ObjectCasts::cast<Marker>(node.get());
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(marker->mark, 7);
            EXPECT_EQ(static_cast<void *>(marker), static_cast<void *>(dynamic_cast<Marker *>(node.get())));
        }
        for (const ObjectPtr &plain : plains)
            EXPECT_EQ(ObjectCasts::cast<Marker>(plain.get()), nullptr);
    }
    EXPECT_EQ(objectCast<Node<3>>(nodes.at(3))->id, 3);
    EXPECT_EQ(objectCast<Node<3>>(nodes.at(4)), nullptr);
    EXPECT_EQ(objectCast<Node<3>>(ObjectPtr()), nullptr);
}

} // namespace

TEST(ObjectCast, FindsTheBaseInEveryClassEvenWhenManyClassesAreAsked)
{
    checkAll(std::make_integer_sequence<int, 48>());
}
