// The labyrinth: which clicks move the ball, the slide and the solving cell, and the
// grids it refuses to play.

#include "scene/objects/labyrinth_object.h"
#include "puzzle_fixture.h"

namespace {

// Cells of 20 pixels; "1" is a wall. The way from (0, 0) to (3, 3) goes down to (2, 0),
// right to (2, 2), down to (3, 2) and right to (3, 3).
const char* const kMaze = R"(
  <object type="labyrinth_object" id="maze" rows="4" cols="4" ballobj="ball" vae="done" hint="blocked" %s>
    <rect width="20" height="20"/>
    <map_desc start_i="0" start_j="0" end_i="3" end_j="3">
      <map row="0 0 1 0"/>
      <map row="0 1 0 0"/>
      <map row="0 0 0 1"/>
      <map row="1 0 0 0"/>
    </map_desc>
    <object id="ball" w="6" h="6"/>
  </object>)";

// The middle of a cell in pixels along either axis: index 2 gives 50. The ball's base position is
// compared with it as well.
int32_t Centre(int32_t index) { return 20 * index + 10; }

class LabyrinthTest : public PuzzleTest {
protected:
    // The attributes go into the %s of the object's tag, so another percent sign in kMaze would be
    // read as a format. The text must fit into the buffer, since snprintf cuts off the rest and
    // the XML would be left incomplete.
    TLabyrinthObject* LoadMaze(const std::string& attributes = "") {
        char text[1024];
        std::snprintf(text, sizeof(text), kMaze, attributes.c_str());
        Load(text);
        return Find<TLabyrinthObject>("maze");
    }
    // Clicks the cell and lets any slide finish.
    void ClickCell(int32_t row, int32_t column) {
        // Cells are named row first, but a click takes x first, so the column comes before the row
        // here.
        Click(Centre(column), Centre(row));
        Run(0.5f);
    }
};

}  // namespace

TEST_F(LabyrinthTest, WallsDiagonalsAndTheBallsOwnCellAreRefusedAndTheWayOutSolvesAfterTheLastSlide) {
    TLabyrinthObject* maze = LoadMaze();
    ASSERT_NE(maze, nullptr);
    ASSERT_EQ(maze->GetBall(), Find("ball"));
    // Loading puts the ball on the centre of the start cell.
    EXPECT_EQ(maze->GetBall()->GetBaseX(), Centre(0));
    EXPECT_TRUE(maze->IsWall(0, 2));
    EXPECT_FALSE(maze->IsWall(0, 3));

    struct Refused {
        int32_t row;
        int32_t column;
    };
    // A wall on the cell itself, a wall on the way, a diagonal cell, the ball's own cell.
    for (const Refused r : {Refused{0, 2}, Refused{0, 3}, Refused{1, 1}, Refused{0, 0}}) {
        // (0, 3) is free itself, but the wall at (0, 2) lies between it and the ball. A refused
        // click leaves the ball where it is and makes the maze ask for a tool with the text of its
        // hint attribute; the next accepted move takes both back.
        ClickCell(r.row, r.column);
        EXPECT_EQ(maze->GetRow(), 0) << r.row << r.column;
        EXPECT_EQ(maze->GetColumn(), 0) << r.row << r.column;
        EXPECT_TRUE(maze->NeedsTool());
        EXPECT_EQ(maze->GetStateHint(), "blocked");
    }
    EXPECT_TRUE(Sounds().empty());

    // Passes over (1, 0): a move may cross several free cells in a straight line.
    ClickCell(2, 0);
    EXPECT_FALSE(maze->NeedsTool());
    EXPECT_EQ(maze->GetStateHint(), "");
    EXPECT_EQ(maze->GetBall()->GetBaseY(), Centre(2));
    ClickCell(2, 2);
    ClickCell(3, 2);
    // Three moves done and none ended on the end cell, so the event has not fired.
    EXPECT_TRUE(Lines("show").empty());
    EXPECT_FALSE(maze->IsSolved());

    // The last move: two rows' worth of nothing, one cell of slide, 0.1 seconds.
    Click(Centre(3), Centre(3));
    EXPECT_TRUE(maze->GetBall()->IsActive());
    // Half way through the slide the event must still be held back; the next 0.06 seconds carry
    // the time just past 0.1.
    Run(0.05f);
    EXPECT_TRUE(Lines("show").empty());
    Run(0.06f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show done"}));
    EXPECT_TRUE(maze->IsSolved());
    EXPECT_FALSE(maze->GetBall()->IsActive());
    EXPECT_EQ(maze->GetBall()->GetBaseX(), Centre(3));
    // One sound per accepted move, and none from the four refused clicks.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"move", "move", "move", "move"}));

    // Leaving the end cell and coming back fires again.
    ClickCell(3, 2);
    ClickCell(3, 3);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show done"}));
}

TEST_F(LabyrinthTest, AClickDuringASlideStartsFromTheCellTheBallWasHeadingForAndALockedMazeTakesNone) {
    TLabyrinthObject* maze = LoadMaze();
    Click(Centre(0), Centre(2));
    Run(0.05f);
    // Half way down, the ball is sent right along row 2.
    Click(Centre(2), Centre(2));
    // (2, 2) would be a diagonal move from (0, 0) but is a straight one from (2, 0). It is
    // accepted, so row and column already change at the click and not when the ball arrives.
    EXPECT_EQ(maze->GetRow(), 2);
    EXPECT_EQ(maze->GetColumn(), 2);
    Run(0.5f);
    EXPECT_EQ(maze->GetBall()->GetBaseX(), Centre(2));
    EXPECT_EQ(maze->GetBall()->GetBaseY(), Centre(2));

    TLabyrinthObject* locked = LoadMaze(R"(locked="1")");
    // The cell (1, 0) is free and next to the ball, so only the lock can be what refuses this
    // click.
    EXPECT_FALSE(Click(Centre(0), Centre(1)));
    Run(0.5f);
    EXPECT_EQ(locked->GetRow(), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(LabyrinthTest, ExtraRowsAndEntriesAreIgnoredUndescribedCellsAreFreeAndUnplayableGridsAreInert) {
    Load(R"(<object type="labyrinth_object" id="maze" rows="2" cols="2" ballobj="ball">
              <rect width="20" height="20"/>
              <map_desc start_i="0" start_j="0" end_i="1" end_j="1"><map row="0 0 1 1 1"/><map row="1 1"/><map row="1 1"/></map_desc>
              <object id="ball" w="6" h="6"/>
            </object>)");
    TLabyrinthObject* maze = Find<TLabyrinthObject>("maze");
    // Only the first two entries of a row and the first two rows count in this 2 by 2 grid. The
    // third row says 1, yet (2, 0) is outside and so is no wall and has no cell.
    EXPECT_FALSE(maze->IsWall(0, 1));
    EXPECT_TRUE(maze->IsWall(1, 0));
    EXPECT_FALSE(maze->IsWall(2, 0));
    EXPECT_EQ(maze->GetCell(2, 0), nullptr);
    Load(R"(<object type="labyrinth_object" id="maze" rows="3" cols="2" ballobj="ball">
              <rect width="20" height="20"/><map_desc end_i="2" end_j="1"><map row="0 1"/></map_desc>
              <object id="ball" w="6" h="6"/>
            </object>)");
    maze = Find<TLabyrinthObject>("maze");
    // Only the first of three rows is described. The ball gets down column 0 and across row 2
    // because the cells left out are free, and it starts from (0, 0) although no start is given.
    ClickCell(2, 0);
    ClickCell(2, 1);
    EXPECT_TRUE(maze->IsSolved());

    // No rows, a ball name that matches no object, a grid far too large and no ball name at all.
    // Such a maze still loads and can be found, but it is inert and clicks leave its row at 0.
    for (const char* broken : {R"(rows="0" cols="3" ballobj="ball")", R"(rows="2" cols="2" ballobj="nothing")",
                               R"(rows="2" cols="2000000" ballobj="ball")", R"(rows="2" cols="2")"}) {
        Load(std::string(R"(<object type="labyrinth_object" id="maze" )") + broken +
             R"(><rect width="20" height="20"/><map_desc start_i="0" start_j="0"/><object id="ball" w="6" h="6"/></object>)");
        maze = Find<TLabyrinthObject>("maze");
        EXPECT_TRUE(maze->IsInert()) << broken;
        ClickCell(0, 1);
        ClickCell(1, 0);
        EXPECT_EQ(maze->GetRow(), 0) << broken;
    }
    // Here the grid and the ball are fine but the start lies outside the 2 by 2 cells; the log
    // names the maze, its size and that start.
    Load(R"(<object type="labyrinth_object" id="maze" rows="2" cols="2" ballobj="ball">
              <rect width="20" height="20"/><map_desc start_i="5" start_j="-1"/><object id="ball"/></object>)");
    EXPECT_TRUE(Find<TLabyrinthObject>("maze")->IsInert());
    ClickCell(0, 0);
    EXPECT_NE(Log().find("labyrinth maze: a grid of 2 x 2 with the start at 5, -1 cannot be played"), std::string::npos);
}
