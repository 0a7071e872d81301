// UpdateCheckStatusTest.cpp: the update-check record: start, refusal while
// running, errors, and a failed download that ends the running state.
#include "interchange/export/UpdateCheckStatus.h"

#include <gtest/gtest.h>

TEST(UpdateCheckStatus, StartsErrorsAndAFailedDownloadEndTheRunningState)
{
    UpdateCheckStatus status;
    EXPECT_EQ(status._code, -1);
    EXPECT_TRUE(status._offerText.empty() && status._updateLocation.empty() && status._errorText.empty());
    EXPECT_FALSE(status._beta || status._automatic || status._ignoreBuild);

    ASSERT_TRUE(status.StartManual(true, true));
    EXPECT_EQ(status._code, 200);
    EXPECT_TRUE(status._beta);
    EXPECT_TRUE(status._ignoreBuild);
    // A second start while the check runs changes nothing.
    EXPECT_FALSE(status.StartManual(false, false));
    EXPECT_TRUE(status._beta);
    EXPECT_EQ(status._code, 200);

    // The information could not be fetched: the check ends as failed, and
    // the next manual start is taken.
    status.FailDownload("no answer from the server");
    EXPECT_EQ(status._code, 100);
    EXPECT_EQ(status._errorText, "no answer from the server");
    EXPECT_TRUE(status.StartManual(false, false));

    status._errorText = "old";
    status._code = 1;
    status.SetError("Error %d while checking", 5);
    EXPECT_EQ(status._code, 100);
    EXPECT_EQ(status._errorText, "Error 5 while checking");
    // Outside text with percent signs stays text.
    status.FailDownload("100% %s %n");
    EXPECT_EQ(status._errorText, "100% %s %n");
}
