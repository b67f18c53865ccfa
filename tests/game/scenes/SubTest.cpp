// Submarines: torpedoes are their only threat, a destroyed one scores once, and every way out
// frees the submarine's row.
#include "BattleLayersFixture.h"
#include "game/G.h"
#include "game/Sub.h"
#include "game/bullets/Bullet.h"

namespace scenetest {
namespace {

class SubTest : public BattleTest {
protected:
    // A submarine placed on `row` as the spawner places it: both flags of the row set.
    platform::Ref<Sub> placeSub(bool inverted, int row, double x) {
        auto sub = platform::create<Sub>(inverted);
        sub->set_x(x);
        sub->set_y(battle->rowSub[row].y);
        sub->row = row;
        battle->rowSub[row].flag1 = true;
        battle->rowSub[row].flag2 = true;
        battle->subGroup->add(sub);
        sub->go();
        return sub;
    }

    // A bullet of `pool` put in flight right over `target`.
    static platform::Ref<bullets::Bullet> shotAt(const platform::Ref<BulletManager::Pool>& pool,
                                                 int index, const kestrel::KsSprite& target) {
        auto bullet = pool->member(index);
        bullet->set_x(target.x + target.width / 2);
        bullet->set_y(target.y + target.height / 2);
        bullet->set_exists(true);
        return bullet;
    }

    void SetUp() override {
        BattleTest::SetUp();
        armBullets();
        G::score = 100;
    }
};

TEST_F(SubTest, TwoTorpedoesInOneUpdateScoreOnceAndTheSecondFliesOn) {
    auto sub = placeSub(false, 5, 300);
    auto first = shotAt(battle->bulletManager->bulletTorpedo, 0, *sub);
    auto second = shotAt(battle->bulletManager->bulletTorpedo, 1, *sub);

    sub->update(kestrel::KsG::elapsed);

    EXPECT_EQ(G::score, 125);
    EXPECT_EQ(playing("explosub"), 1);
    EXPECT_FALSE(sub->exists);
    EXPECT_FALSE(contains(*battle->subGroup, sub));
    EXPECT_EQ(first->exists, false);  // the hit torpedo ends...
    EXPECT_EQ(second->exists, true);  // ...the other one passes the wreck
    // Its own flag freed; the spawner's timer frees the other one.
    EXPECT_FALSE(battle->rowSub[5].flag2);
    EXPECT_TRUE(battle->rowSub[5].flag1);
    // A splash of 9 columns where it went down.
    EXPECT_EQ(count(battle->splashGroup), 9);
}

TEST_F(SubTest, CannonShellsAndAntiAircraftBulletsPassOver) {
    auto sub = placeSub(false, 3, 300);
    auto shell = shotAt(battle->bulletManager->bulletCannon, 0, *sub);
    auto gunBullet = shotAt(battle->bulletManager->bulletDCA, 0, *sub);

    sub->update(kestrel::KsG::elapsed);

    EXPECT_TRUE(sub->exists);
    EXPECT_EQ(sub->pv, 10);
    EXPECT_TRUE(shell->exists);
    EXPECT_TRUE(gunBullet->exists);
    EXPECT_EQ(G::score, 100);
}

TEST_F(SubTest, LeavingTheScreenFreesItsFlagWithoutScoreSoundOrSplash) {
    struct Case {
        bool inverted;
        double x;
        bool flag1Left;
        bool flag2Left;
    };
    // An inverted submarine came in from the left and leaves on the right.
    const Case cases[] = {{false, -149.9, true, false}, {true, G::width + 149.9, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inverted);
        auto sub = placeSub(c.inverted, 8, c.x);
        const double step = sub->speed;
        EXPECT_GE(step, c.inverted ? 0.2 : 0.3);
        EXPECT_LT(step, c.inverted ? 0.4 : 0.6);

        sub->update(kestrel::KsG::elapsed);

        EXPECT_NEAR(sub->x, c.x + (c.inverted ? step : -step), 1e-9);
        EXPECT_FALSE(sub->exists);
        EXPECT_EQ(battle->rowSub[8].flag1, c.flag1Left);
        EXPECT_EQ(battle->rowSub[8].flag2, c.flag2Left);
        EXPECT_EQ(G::score, 100);
        EXPECT_EQ(playing("explosub"), 0);
        EXPECT_EQ(count(battle->splashGroup), 0);
    }
}

}  // namespace
}  // namespace scenetest
