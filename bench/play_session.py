"""The session the window and memory benchmarks watch: a first start played into a round.

As text for the game's --replay: the house ad closed, the privacy consent given, Play pressed,
then a shot every 45 frames fanned across the field (seed 1) until some time after these shots
have lost the round; after the last input the result panel stays up until the session ends.
`screen_session` cuts it short to leave the game on one screen: the menu, or the round paused.
"""

# In frames of the recorded 540 x 960 window.
PLAY_STARTS_FRAME = 660  # the countdown is over
ROUND_ENDS_FRAME = 1900  # these shots lose the round about here
SHOT_EVERY_FRAMES = 45
SHOTS_END_FRAME = ROUND_ENDS_FRAME + 600  # shots go on a while after that
MENU_FRAME = 400  # the consent is given and the menu is up
PAUSED_FRAME = 800  # the pause button was pressed (frame 760) and the pause panel is in


def play_session(width, height, end_frame=SHOTS_END_FRAME, screen="play"):
    """The session in a window of `width` x `height`, ending at `end_frame` (not before the shots end)."""
    scale = width / 540
    lines = ["tuvik-bubble session 1", "seed 1", "clock 1766570000", "frame-step 0.0166666675",
             f"window {width}x{height}", "tv 0"]

    def tap(frame, x, y):
        lines.append(f"input {frame} touch-begin 0 {x * scale:g} {y * scale:g}")
        lines.append(f"input {frame + 3} touch-end 0 {x * scale:g} {y * scale:g}")

    tap(200, 43, 875)  # the house ad's close button
    tap(300, 270, 547)  # OK on the privacy consent
    if screen == "menu":
        return "\n".join(lines + [f"end {end_frame}"]) + "\n"
    tap(400, 270, 537)  # Play
    if screen == "paused":
        tap(760, 475, 840)  # the pause button
        return "\n".join(lines + [f"end {end_frame}"]) + "\n"
    for shot, frame in enumerate(range(640, SHOTS_END_FRAME, SHOT_EVERY_FRAMES)):
        tap(frame, 60 + shot * 97 % 420, 220 + shot % 4 * 60)
    lines.append(f"end {max(end_frame, SHOTS_END_FRAME)}")
    return "\n".join(lines) + "\n"


def screen_session(width, height, screen, end_frame):
    """The session left on `screen` ("menu" or "paused") until `end_frame`."""
    return play_session(width, height, end_frame, screen)



# The change session: Play, the round lost, Replay, the new round paused and left for the menu.
REPLAY_FRAME = SHOTS_END_FRAME + 60  # the result panel is up and the shots are over
HOME_FRAME = REPLAY_FRAME + 400  # the new round's countdown is over; paused 60 frames before
CHANGES_END_FRAME = HOME_FRAME + 200


def changes_session(width, height):
    """The session that goes through every change of screen once: logo -> house ad -> menu, menu
    -> round, result panel -> new round (Replay), round -> menu (pause, then home)."""
    scale = width / 540
    lines = [line for line in play_session(width, height).splitlines() if not line.startswith("end")]

    def tap(frame, x, y):
        lines.append(f"input {frame} touch-begin 0 {x * scale:g} {y * scale:g}")
        lines.append(f"input {frame + 3} touch-end 0 {x * scale:g} {y * scale:g}")

    tap(REPLAY_FRAME, 270, 408)  # the result panel's Replay
    tap(HOME_FRAME - 60, 475, 840)  # the pause button
    tap(HOME_FRAME, 158, 545)  # the pause panel's home button
    lines.append(f"end {CHANGES_END_FRAME}")
    return "\n".join(lines) + "\n"
