#!/usr/bin/env bash
# Sound recipes: synthesises every effect, jingle and the menu/game music with sox, then encodes
# MP3 (44.1 kHz) with lame, which writes the encoder delay into its header so loops stay gapless.
# usage: make-sounds.sh OUT_DIR        (writes OUT_DIR/*.mp3; scratch files go to a temp folder)
# sox runs with -R (repeatable): its noise and pluck generators get a fixed seed, so the same
# recipe always gives the same samples.
set -euo pipefail

out=${1:?usage: make-sounds.sh OUT_DIR}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

RATE=44100
BEAT=0.5          # 120 beats per minute
BAR=2             # seconds, four beats
BARS=32           # 64 s of music: 2 822 400 samples, exactly 2450 MP3 frames
LOOP=$((BAR * BARS))
TAIL=4            # seconds of reverb that ring past the loop end and are folded onto its start

sx() { sox -R -V1 "$@"; }
new() { sx -n -r $RATE -c 2 "$@"; }

encode() {  # encode WAV NAME BITRATE
    echo "  music/$2.mp3"
    lame --quiet --noreplaygain -q 2 --resample 44.1 -b "$3" "$1" "$out/$2.mp3"
}

# One voice as a chain of equal notes: chain FILE NOTE_SECONDS GENERATOR FADE_OUT NOTE...
# A note written "-" is a rest of the same length.
chain() {
    local file=$1 len=$2 gen=$3 fadeout=$4
    shift 4
    local args=() sep=()
    for note in "$@"; do
        if [ "$note" = - ]; then
            args+=("${sep[@]}" synth "$len" sine 1 vol 0)
        else
            args+=("${sep[@]}" synth "$len" "$gen" "$note" fade q 0.004 "$len" "$fadeout")
        fi
        sep=(:)
    done
    new "$file" "${args[@]}"
}

repeat_list() {  # repeat_list COUNT WORD... : prints the words COUNT times
    local n=$1
    shift
    for ((i = 0; i < n; i++)); do printf '%s ' "$@"; done
}

# ---------------------------------------------------------------- effects

effects() {
    echo "effects"
    new "$work/button.wav" synth 0.09 sine 880-1480 fade q 0.004 0.09 0.05 vol 0.55
    encode "$work/button.wav" ButtonOver 128

    new "$work/shot_air.wav" synth 0.26 pinknoise band 1800 1400 fade q 0.01 0.26 0.2 vol 0.9
    new "$work/shot_tone.wav" synth 0.16 sine 320-980 fade q 0.004 0.16 0.1 vol 0.45
    sx -m "$work/shot_air.wav" "$work/shot_tone.wav" "$work/shot.wav" norm -3
    encode "$work/shot.wav" bubble_shot 128

    local i=1
    for note in E5 G5 B5; do
        new "$work/hit_body.wav" synth 0.16 pluck "$note" fade q 0.002 0.16 0.12
        new "$work/hit_knock.wav" synth 0.03 brownnoise fade q 0.001 0.03 0.025 vol 0.5 pad 0 0.13
        sx -m "$work/hit_body.wav" "$work/hit_knock.wav" "$work/hit.wav" norm -4
        encode "$work/hit.wav" "bubble_hit$i" 128
        i=$((i + 1))
    done

    burst 1 500-1900 0.05
    burst 2 650-2300 0.04
}

burst() {  # burst NUMBER SWEEP DELAY_OF_SECOND_POP
    local n=$1 sweep=$2 delay=$3
    new "$work/pop_a.wav" synth 0.07 sine "$sweep" fade q 0.001 0.07 0.05
    new "$work/pop_b.wav" synth 0.07 sine "$sweep" fade q 0.001 0.07 0.05 pitch 300 pad "$delay" 0
    new "$work/pop_fizz.wav" synth 0.22 whitenoise highpass 3500 fade q 0.002 0.22 0.2 vol 0.35
    sx -m "$work/pop_a.wav" "$work/pop_b.wav" "$work/pop_fizz.wav" "$work/pop.wav" reverb 20 norm -3
    encode "$work/pop.wav" "bubble_burst$n" 128
}

# ---------------------------------------------------------------- jingles

jingles() {
    echo "jingles"
    new "$work/cd_tone.wav" synth 0.2 sine 784 sine 1568 fade q 0.004 0.2 0.12
    sx "$work/cd_tone.wav" "$work/countdown.wav" remix 1,2 1,2 norm -3
    encode "$work/countdown.wav" countdown 128

    new "$work/ding.wav" synth 1.6 pluck C6 pluck E6 pluck G6 fade q 0.002 1.6 1.2
    sx "$work/ding.wav" "$work/jing.wav" remix 1,2 1,2 reverb 40 norm -3
    encode "$work/jing.wav" jing 128

    chain "$work/go_melody.wav" 0.3 pluck 0.15 G4 F4 E4 D4 C4 - - -
    chain "$work/go_bass.wav" 1.2 triangle 0.8 C3 G2
    sx -m -v 1 "$work/go_melody.wav" -v 0.4 "$work/go_bass.wav" "$work/game_over.wav" reverb 50 pad 0 0.8 norm -3
    encode "$work/game_over.wav" game_over_91312 160

    chain "$work/hs_melody.wav" 0.18 pluck 0.08 C5 E5 G5 C6 G5 C6 E6 - - - - - - - - - - -
    chain "$work/hs_chord1.wav" 1.62 triangle 1.2 - C4
    chain "$work/hs_chord2.wav" 1.62 triangle 1.2 - E4
    chain "$work/hs_chord3.wav" 1.62 triangle 1.2 - G4
    sx -m -v 1 "$work/hs_melody.wav" -v 0.35 "$work/hs_chord1.wav" -v 0.35 "$work/hs_chord2.wav" \
        -v 0.35 "$work/hs_chord3.wav" "$work/highscore.wav" reverb 50 pad 0 0.6 norm -3
    encode "$work/highscore.wav" game_over_highScore 160
}

# ---------------------------------------------------------------- music

# Four-bar progression C - Am - F - G, eight times. Each row of a table below is one bar.
music_melody() {
    local a="E5 G5 C6 G5 E5 G5 D5 E5   C5 E5 A5 E5 C5 E5 B4 C5   A4 C5 F5 C5 A4 C5 D5 F5   G5 B4 D5 G5 F5 D5 B4 D5"
    local b="G5 - E5 G5 C6 B5 A5 G5    A5 - E5 A5 C6 B5 A5 E5    F5 - C5 F5 A5 G5 F5 C5    D5 E5 F5 G5 B5 A5 G5 D5"
    # shellcheck disable=SC2086 # the note lists split into words on purpose
    chain "$work/m_melody.wav" 0.25 pluck 0.12 $a $a $b $b $a $b $a $b
}

music_bass() {
    local bar="C2 C2 G2 C3   A1 A1 E2 A2   F1 F1 C2 F2   G1 G1 D2 G2"
    # shellcheck disable=SC2046,SC2086
    chain "$work/m_bass.wav" $BEAT pluck 0.2 $(repeat_list 8 $bar)
}

music_pad() {  # the three chord notes of each bar as three voices
    # shellcheck disable=SC2046
    chain "$work/m_pad1.wav" $BAR triangle 0.5 $(repeat_list 8 C4 A3 A3 B3)
    # shellcheck disable=SC2046
    chain "$work/m_pad2.wav" $BAR triangle 0.5 $(repeat_list 8 E4 C4 C4 D4)
    # shellcheck disable=SC2046
    chain "$work/m_pad3.wav" $BAR triangle 0.5 $(repeat_list 8 G4 E4 F4 G4)
}

music_drums() {  # one bar: kick on beats 1 and 3, snare on 2 and 4, hi-hat on every eighth
    new "$work/kick.wav" synth 0.18 sine 110-40 fade q 0.002 0.18 0.15
    new "$work/snare.wav" synth 0.16 whitenoise band 2200 1800 fade q 0.002 0.16 0.14 vol 0.6
    new "$work/hat.wav" synth 0.05 whitenoise highpass 7000 fade q 0.001 0.05 0.045 vol 0.35
    local parts=() n=0
    place() {  # place SAMPLE SECONDS
        n=$((n + 1))
        sx "$work/$1.wav" "$work/d_$n.wav" pad "$2" 0
        parts+=("$work/d_$n.wav")
    }
    place kick 0
    place kick 1.0
    place snare 0.5
    place snare 1.5
    for at in 0 0.25 0.5 0.75 1.0 1.25 1.5 1.75; do place hat "$at"; done
    new "$work/d_len.wav" synth $BAR sine 1 vol 0
    sx -m "$work/d_len.wav" "${parts[@]}" "$work/d_bar.wav" trim 0 $BAR
    sx "$work/d_bar.wav" "$work/m_drums.wav" repeat $((BARS - 1))
}

music() {
    echo "music (64 s loop)"
    music_melody
    music_bass
    music_pad
    music_drums
    sx -m -v 0.5 "$work/m_melody.wav" -v 0.55 "$work/m_bass.wav" -v 0.16 "$work/m_pad1.wav" -v 0.16 "$work/m_pad2.wav" \
        -v 0.16 "$work/m_pad3.wav" -v 0.45 "$work/m_drums.wav" "$work/m_dry.wav"
    # Reverb rings past the end; fold that tail onto the start so the loop has no seam.
    sx "$work/m_dry.wav" "$work/m_wet.wav" pad 0 $TAIL reverb 35 50 80
    sx "$work/m_wet.wav" "$work/m_head.wav" trim 0 $LOOP
    sx "$work/m_wet.wav" "$work/m_tail.wav" trim $LOOP $TAIL
    sx -m "$work/m_head.wav" "$work/m_tail.wav" "$work/m_loop.wav" trim 0 $LOOP norm -1.5
    encode "$work/m_loop.wav" "Tuvike 5" 160
}

effects
jingles
music
