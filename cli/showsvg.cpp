#include "cli/showsvg.h"

#include "cli/boardsvg.h"
#include "cli/commands.h"
#include "cli/outfile.h"

void WriteBoardSvg(const std::string& gameArg, const std::string& path) {
  std::vector<InputFile> inputs;
  if (IsFileArgument(gameArg)) inputs.push_back({"the game file itself", gameArg});
  CheckOutputPath("--svg", path, inputs);
  Playthrough game;
  LoadGame(gameArg, game);
  BoardPicture pic;
  pic.standalone = true;
  pic.cell = 40;
  WriteFileOrFail(path, BoardSvg(game.State().Board, pic) + "\n");
}
