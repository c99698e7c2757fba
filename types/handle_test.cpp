#include "types/handle.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace types {
namespace {

std::vector<int> released;
void Release(int value) { released.push_back(value); }
using Owned = Handle<int, &Release, -1>;

struct Counted {
  int refs = 1;
};
void Ref(Counted* c) { ++c->refs; }
void Unref(Counted* c) { --c->refs; }
using Shared = RefHandle<Counted, &Ref, &Unref>;

TEST(Handle, ReleasesEachValueOnceWhateverWayItGoes) {
  released.clear();
  {
    Owned a(3);
    Owned b(std::move(a));  // moved: only b releases
    Owned c(4);
    c = std::move(b);  // 4 released now, 3 when c goes
    EXPECT_EQ(released, std::vector<int>{4});
    EXPECT_FALSE(a);
    EXPECT_EQ(c.get(), 3);
    Owned d(5);
    EXPECT_EQ(d.release(), 5);  // given up: never released
    Owned e(6);
    e.reset(7);
    Owned empty;
    EXPECT_FALSE(empty);
  }
  EXPECT_EQ(released, (std::vector<int>{4, 6, 7, 3}));
}

TEST(RefHandle, EachHolderDropsTheReferenceItTook) {
  Counted object;  // one reference, the creator's
  {
    Shared adopted(&object);  // takes it over
    Shared copy = adopted;
    Shared retained = Shared::Retain(&object);
    EXPECT_EQ(object.refs, 3);
    Shared moved(std::move(copy));
    EXPECT_EQ(object.refs, 3);
    EXPECT_FALSE(copy);
    retained = moved;  // drops its own, takes one from moved
    EXPECT_EQ(object.refs, 3);
    retained.reset();
    EXPECT_EQ(object.refs, 2);
  }
  EXPECT_EQ(object.refs, 0);
}

}  // namespace
}  // namespace types
