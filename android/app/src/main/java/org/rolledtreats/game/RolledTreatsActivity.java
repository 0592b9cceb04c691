package org.rolledtreats.game;

import org.libsdl.app.SDLActivity;

/** The game's activity: SDL's own, loading the libraries this game is built of. */
public class RolledTreatsActivity extends SDLActivity {
    /** SDL first (its JNI set-up runs on loading), the game's libmain.so last. */
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }
}
