#pragma once
// TfmMainPlumbo: the main window, where the game is put together. It holds the
// bucket and preview surfaces and the tile set, owns the engine and the score
// table, runs the gravity clock, turns keys into moves and commands, and reads
// and writes the settings file.
#include <memory>
#include <string>

#include "dialogs/BaseForm.h"
#include "engine/Game.h"
#include "engine/HexGrid.h"
#include "engine/Plumbo.h"
#include "engine/Sixtile.h"
#include "platform/gfx/ImageList.h"
#include "sound/GameSound.h"
#include "storage/HighScore.h"
#include "storage/KeyBindings.h"
#include "storage/Options.h"
#include "storage/SettingsFile.h"
#include "window/Gravity.h"
#include "window/HeldKeys.h"


class TfmMainPlumbo : public TfmBaseForm {
 public:
  // The settings file lives at settingsPath (beside the executable in the game).
  explicit TfmMainPlumbo(const std::string& settingsPath);
  ~TfmMainPlumbo() override;

  // Handlers.
  void FormCreate(TControl& sender);
  void FormDestroy(TControl& sender);
  void FormKeyDown(TControl& sender, std::uint16_t& key, TShiftState shift);
  void FormKeyUp(TControl& sender, std::uint16_t& key, TShiftState shift);
  void FormMinimize(TControl& sender);
  void FormCloseQuery(TControl& sender, bool& canClose);
  void tTimerTimer(TTimer& sender);
  void tKeyRepeatTimer(TTimer& sender);
  void pbBucketPaint(TControl& sender);
  void NextPaintBoxPaint(TControl& sender);
  void lbHighScoresDrawItem(TControl& control, int index, const TRect& rect, TOwnerDrawState state);

  // The commands.
  void pNewGameClick(TControl& sender);
  void pConfigClick(TControl& sender);
  void pPauseClick(TControl& sender);
  void pAboutClick(TControl& sender);
  void pQuitClick(TControl& sender);
  // The press look of all five command buttons (down and up), named after the first.
  void pNewGameMouseDown(TControl& sender, TMouseButton button, TShiftState shift, int x, int y);
  void pNewGameMouseUp(TControl& sender, TMouseButton button, TShiftState shift, int x, int y);
  void GameEnded();
  void AppException(TControl* sender, const Exception& e);
  // What play reports: the effects, and the tune's tempo at a new level.
  void EnginePlay(TPlayEvent event);

  // Operations.
  void UpdateStatus(TGame& sender);
  void FillHighScores();
  void Resume();
  void LoadSettings();
  void SaveSettings();
  // Puts the options in force: after the settings are read and after the key
  // dialog's OK. The background changes at once, in every open window.
  void ApplyOptions();
  // The player's own quit, confirmed: saves while the game can still go on.
  // A failed save is reported; the player ends without it (OK, true) or goes
  // back to the game (Cancel, false) to make room and quit again.
  bool SaveAtQuit();
  // The display has gone and the process is ending: what was entered is saved,
  // a name typed into an open name prompt included, with no window work.
  void LastSave();
  // The tune plays while a game runs and nothing halts it.
  void SoundFollowsPlay();

  // Controls, parents before the controls they hold.
  TTimer tTimer;
  TLabel lScore{this, "lScore"};
  TLabel lLevel{this, "lLevel"};
  TListBox lbHighScores{this, "lbHighScores"};
  TLabel lLines{this, "lLines"};
  TPanel pBucket{this, "pBucket"};
  TPaintBox pbBucket{&pBucket, "pbBucket"};
  TImageList ilBlocks{CellSize, CellSize};
  TImageList ilHexes{HexWidth, HexHeight};  // Sixtile's hexagons
  TPanel pNext{this, "pNext"};
  TPaintBox NextPaintBox{&pNext, "NextPaintBox"};
  TPanel pConfig{this, "pConfig"};
  TPanel pNewGame{this, "pNewGame"};
  TPanel pAbout{this, "pAbout"};
  TPanel pQuit{this, "pQuit"};
  TPanel pPause{this, "pPause"};
  TLabel lPaused{&pBucket, "lPaused"};
  TLabel lGameOver{&pBucket, "lGameOver"};
  // The beat of the moves held down (FHeldKeys); runs only while one is.
  TTimer tKeyRepeat;

  // The game's state, for the entry and for tests. The game held is of one
  // type: Engine() is Plumbo's engine while Plumbo is held, Sixtile() the
  // other's while Sixtile is.
  TGame* Game() const { return FEngine.get(); }
  TPlumbo* Engine() const;
  TSixtile* Sixtile() const { return dynamic_cast<TSixtile*>(FEngine.get()); }
  TGameType GameType() const { return FGameType; }
  // Where the pieces of every game come from (PLUMBO_PIECES, else at random);
  // tests put a fixed sequence here.
  std::function<int()> PieceSource;
  THighScore& HighScore() const { return *FHighScore; }
  THighScore& SixtileHighScore() const { return *FSixtileScores; }
  const TOptions& Options() const { return FOptions; }
  const TKeyBindings& Keys() const { return FKeys; }
  const std::string& PlayerName() const { return FPlayerName; }
  TGameSound* Sound() const { return FSound.get(); }

 private:
  std::unique_ptr<TGame> FEngine;
  TGameType FGameType = TGameType::Plumbo;  // of the game held
  std::unique_ptr<THighScore> FHighScore;
  std::unique_ptr<THighScore> FSixtileScores;
  TOptions FOptions;
  std::unique_ptr<TGameSound> FSound;
  bool FSoundAllowed = false;  // the window has been on the screen: a device may open
  TKeyBindings FKeys{0, 0, 0, 0, 0, 0};
  std::string FPlayerName;
  std::int32_t FTickCount = 0;
  // While the name prompt of a finished game is open: the score it is for (else -1).
  std::int32_t FPromptScore = -1;
  TSettingsFile FSettings;
  // The quit has saved, or the player chose to end without: nothing is saved
  // at the end, so one quit never saves twice.
  bool FQuitSaved = false;
  int FShownScores = 0;  // rows of the score list that hold an entry
  THeldKeys FHeldKeys;
  // The place read at start, in screen pixels, and the window pixel it put the
  // window on: a scaled window lies on whole window pixels only, so as long as
  // it stays there the place read is saved again, to the pixel.
  struct TReadPlace {
    std::int32_t Screen = 0;
    int Window = 0;
    bool Kept = false;
    std::int32_t Saved(int window, int scale) const { return Kept && window == Window ? Screen : window * scale; }
  } FReadTop, FReadLeft;

  // The gravity clock asleep while play is halted: its missed ticks counted
  // as it would have counted them (before the level changes), and woken on its
  // beat when play goes on.
  void CountSleptTicks();
  void WakeGravity();
  // A bound key's action; the first binding that matches decides.
  void PlayKey(std::uint16_t key);
  // Sets tKeyRepeat to the next held move's beat, or stops it.
  void ArmKeyRepeat();
  // A dialog takes the keyboard, and a key's release goes there: no move is
  // held any more.
  void LetGoOfKeys();

  std::unique_ptr<TGame> MakeEngine(TGameType type);
  // Holds a game of the chosen type, where it differs from the one held and no
  // game runs: the window shows its empty board and its table.
  void UseChosenType();
  // The score table of the game type held.
  THighScore& Table() const;

  // Play halted around a dialog, for every command that opens one: the
  // engine's pause flag is remembered and set while the guard lives, then put
  // back, and play resumes (Resume). A frame that differs says so here.
  class THalt {
   public:
    enum TEnd { ThenResume, NoResume };  // the close question does not resume
    explicit THalt(TfmMainPlumbo& window, TEnd end = ThenResume);
    // Runs the end steps, which may open a dialog and fail like any handler.
    ~THalt() noexcept(false);
    THalt(const THalt&) = delete;
    THalt& operator=(const THalt&) = delete;
    // A new game has started meanwhile: it plays on, whatever the flag was.
    void PlayOn() { FPaused = false; }

   private:
    TfmMainPlumbo& FWindow;
    TEnd FEnd;
    bool FHalted;         // there was an engine to halt (not while creation fails)
    bool FPaused = false;  // its flag before
    int FUnwinding;       // exceptions in flight when the guard began
  };
};
