#include <gtest/gtest.h>

#include "app/FrameClock.h"

namespace zolvani {
namespace {

TEST(PresentLead, TheMedianOfRecentFramesWithoutStallsOrOneSlowFrame) {
  PresentLead lead;
  EXPECT_EQ(lead.Expected(), 0) << "nothing measured yet";
  for (int i = 0; i < 40; ++i) lead.Add(0.020);
  lead.Add(0.045);  // one slow frame
  lead.Add(5.0);    // a stall: no drawing
  lead.Add(-1.0);
  EXPECT_DOUBLE_EQ(lead.Expected(), 0.020);
  // A lasting change is followed within the frames kept.
  for (int i = 0; i < PresentLead::FRAMES; ++i) lead.Add(0.008);
  EXPECT_DOUBLE_EQ(lead.Expected(), 0.008);
}

}  // namespace
}  // namespace zolvani
