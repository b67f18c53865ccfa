#pragma once

#include "engine/core/KsGame.h"

// The program's game object: the game size of G, the menu as first state, a zoom that fits the
// stage, 61 updates and draws a second, full screen at start.
class ProjectClass : public kestrel::KsGame {
public:
    ProjectClass();

    static void registerClass();

    // The zoom that fits a game of G's size on a stage of this size (the smaller ratio).
    static double fitZoom(int stageWidth, int stageHeight);

private:
    // fitZoom for the root stage as it is now, kept in G.ratio.
    static double measureZoom();
};
