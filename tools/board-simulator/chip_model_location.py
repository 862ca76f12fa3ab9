"""Where the program's build lays the chip model, found the way scripts/build.sh and run.sh
find the build folder, so that a simulator started by hand reads the model of the build in use."""

import os

BUILD_FOLDER_VARIABLE = "DEVKIT_BUILD_DIR"
CHECKOUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BUILD_SCRIPT = os.path.join(CHECKOUT, "scripts", "build.sh")
# The build target that writes the model (chip-model-export alone only builds the exporter).
BUILD_TARGET = "chip-model"


def _build_folder(environment):
    # An empty variable counts as unset, as ${DEVKIT_BUILD_DIR:-...} does in the scripts.
    return environment.get(BUILD_FOLDER_VARIABLE) or os.path.join(CHECKOUT, "build")


def default_chip_model_path(environment=os.environ):
    return os.path.abspath(os.path.join(_build_folder(environment), "bin", "chip-model.json"))


def missing_chip_model_message(path, environment=os.environ):
    """Names where the model was looked for and how to get one, for a user who started by hand."""
    folder = environment.get(BUILD_FOLDER_VARIABLE)
    if folder:
        where = "in $%s/bin" % BUILD_FOLDER_VARIABLE
        build = "%s=%s %s %s" % (BUILD_FOLDER_VARIABLE, folder, BUILD_SCRIPT, BUILD_TARGET)
    else:
        where = "in this checkout's build/bin ($%s is not set)" % BUILD_FOLDER_VARIABLE
        build = "%s %s" % (BUILD_SCRIPT, BUILD_TARGET)
    return ("no chip model %s: %s is missing.\n"
            "Build it with: %s\n"
            "or name one with --chip-model FILE, or start with --without-chip-model "
            "(every chip then answers as an unknown chip)." % (where, path, build))
