// A harness on the app's assets with the game globals as a fresh process has them (after launch),
// and a delivery room running on it whose clock starts with its first frame.
#pragma once

#include <gtest/gtest.h>

#include "../GameGlobalsAfterLaunch.h"
#include "GameGlobals.h"
#include "Phase3_OperationRoomView.h"
#include "SceneStart.h"
#include "engine/harness/Harness.h"

namespace delivery_room_test {

class DeliveryRoomTest : public ::testing::Test {
protected:
    explicit DeliveryRoomTest(uint64_t seed = 1) : harness_(options(seed)) {
        resetGameGlobalsAfterLaunch();
        harness_.engine().files().setSearchPaths({MAREVELLE_ASSETS_DIR});
    }
    ~DeliveryRoomTest() override { resetGameGlobalsAfterLaunch(); }

    static engine::testing::Harness::Options options(uint64_t seed) {
        engine::testing::Harness::Options o;
        o.seed = seed;
        return o;
    }

    Phase3_OperationRoomView* startDeliveryRoom() {
        RunStartScene(StartScene::DeliveryRoom);
        harness_.advanceFrames(1);
        return room();
    }
    Phase3_OperationRoomView* room() { return harness_.findFirst<Phase3_OperationRoomView>(); }

    engine::testing::Harness harness_;
};

}  // namespace delivery_room_test
