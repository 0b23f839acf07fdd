/*
 * Pins down the shape of DataModel that other code indexes into: element counts, start values,
 * separate storage for neighbouring elements, and refusal of indexes out of range. Each test that
 * touches elements builds its own model, so no write carries over to another test.
 */
#include "core/DataModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvel {
namespace {

TEST(DataModel, FixedSizesOfTheSharedArrays)
{
    EXPECT_EQ(decltype(DataModel::Param)::count, std::size_t(95 * 17 * 384));
    EXPECT_EQ(decltype(DataModel::PV)::count, std::size_t(95 * 17));
    // The factor is 16 here but 17 for PV, because the second index of these channel arrays runs
    // from 1 to 16 and has no column 0.
    EXPECT_EQ(ChannelWords::count, std::size_t(95 * 16));
    EXPECT_EQ(decltype(DataModel::OptionFlag)::count, std::size_t(95 * 16 * 16));
    EXPECT_EQ(ModelTable::count, std::size_t(95 * 384));
    EXPECT_EQ(decltype(DataModel::ModelList)::count, std::size_t(20));
}

TEST(DataModel, StartValues)
{
    const auto m = std::make_unique<DataModel>();
    EXPECT_EQ(m->Param(0, 0, 0), 0);
    EXPECT_EQ(m->Param(94, 16, 383), 0);
    EXPECT_EQ(m->PV(94, 0), 0);
    EXPECT_EQ(m->Status85(94, 16), 0);
    EXPECT_TRUE(m->OptionFlag(3, 5, 15).isEmpty());
    EXPECT_TRUE(m->ItemValid(94, 383).isEmpty());
    EXPECT_TRUE(m->ChannelName(0, 1).isEmpty());
    EXPECT_EQ(m->ChEnabled(0, 1), 0);
    EXPECT_EQ(m->UnitPresent(0), 0);
    EXPECT_EQ(m->SelItem, 1);
    EXPECT_EQ(m->SeqState, 0);
    EXPECT_EQ(m->MaxUnitIndex, 0);
    EXPECT_EQ(m->DemoMode, 0);
    EXPECT_EQ(m->AlarmColor1, 255);
    EXPECT_EQ(m->AlarmColor2, 255);
    EXPECT_EQ(m->AlarmColor3, 255);
    EXPECT_EQ(m->AlarmColor4, 255);
}

TEST(DataModel, ElementsAreDistinct)
{
    // Neighbouring indexes must not alias: write corners and read them back.
    const auto m = std::make_unique<DataModel>();
    // Counted with the last index fastest, these three are elements 6911, 6912 and 6527: both
    // sides of a row boundary, and the last element before unit index 1 begins at 6528. A wrong
    // stride would make two of them meet.
    m->Param(1, 0, 383) = 1;
    m->Param(1, 1, 0) = 2;
    m->Param(0, 16, 383) = 3;
    m->MV1(0, 16) = 4;
    m->MV1(1, 1) = 5;
    EXPECT_EQ(m->Param(1, 0, 383), 1);
    EXPECT_EQ(m->Param(1, 1, 0), 2);
    EXPECT_EQ(m->Param(0, 16, 383), 3);
    EXPECT_EQ(m->Param(1, 0, 382), 0);
    EXPECT_EQ(m->MV1(0, 16), 4);
    EXPECT_EQ(m->MV1(1, 1), 5);
    EXPECT_EQ(m->MV1(1, 2), 0);
}

TEST(DataModel, IndexesOutsideTheDeclaredRangesAreRefused)
{
    const auto m = std::make_unique<DataModel>();
    EXPECT_THROW(m->MV1(0, 0), std::out_of_range);   // channel arrays start at 1
    EXPECT_THROW(m->MV1(0, 17), std::out_of_range);
    EXPECT_THROW(m->Param(95, 0, 0), std::out_of_range);
    EXPECT_THROW(m->Param(-1, 0, 0), std::out_of_range);
    EXPECT_THROW(m->Param(0, 17, 0), std::out_of_range);
    EXPECT_THROW(m->Param(0, 0, 384), std::out_of_range);
    EXPECT_THROW(m->OptionFlag(0, 1, 16), std::out_of_range);
    EXPECT_THROW(m->ModelList(20), std::out_of_range);
    // PV does have a column 0, so the index refused for MV1 above is valid here.
    EXPECT_NO_THROW(m->PV(0, 0));

    // contains() answers by the same bounds but without throwing, so a caller can test an index
    // before using it.
    EXPECT_TRUE(ChannelWords::contains(94, 16));
    EXPECT_FALSE(ChannelWords::contains(94, 0));
    EXPECT_TRUE(decltype(DataModel::PV)::contains(0, 0));
    EXPECT_FALSE(decltype(DataModel::Param)::contains(0, 0, 384));
}

} // namespace
} // namespace korvel
