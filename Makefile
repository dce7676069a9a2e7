# The newcomer's commands: make run, make test (and make test-desktops, make bench).
PACKAGES := cmake ninja-build g++ make pkg-config qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev \
            xvfb xauth xdotool x11-utils xclip openbox icewm fluxbox wmctrl imagemagick fonts-dejavu-core fonts-liberation2 \
            desktop-file-utils appstream dpkg-dev file dbus-bin dbus-daemon at-spi2-core clang libclang-rt-dev \
            libxcb-xtest0-dev sudo qt6-wayland qt6-gtk-platformtheme weston python3 python3-xlib x11-xserver-utils
# The desktops' window managers for make test-desktops: the large ones (KWin alone
# brings about 180 MB), kept out of make test so it stays quick on a fresh machine.
DESKTOP_PACKAGES := metacity libglib2.0-bin dconf-gsettings-backend xfwm4 xfconf kwin-x11 kwin-style-breeze \
            mutter xwayland kwin-wayland

BUILD       ?= build
SAN_BUILD   ?= build-san
SAN_FLAGS   := -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all
# The optimised build: the game that make run plays and make package ships, and the benchmarks.
RELEASE_BUILD ?= build-release
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
PLAY_DIR    ?= $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)/brinova
SUDO        := $(if $(filter 0,$(shell id -u)),,sudo)

# $(1) as one word for the shell, whatever it holds: spaces, $, quotes.
quote = '$(subst ','\'',$(1))'

# Root building in a tree that belongs to someone else (sudo make test) leaves build
# folders that user can no longer write; said before the first build folder is made.
define warn_foreign_tree
	@if [ "$$(id -u)" = 0 ] && [ "$$(stat -c %u .)" != 0 ] && [ ! -d $(1) ]; then \
	    echo "make: warning: building as root in a tree of $$(stat -c %U .): $(1) will belong to root," \
	        "and $$(stat -c %U .) will not be able to build in it; run make as $$(stat -c %U .) instead" \
	        "(set-up asks for sudo itself)." >&2; \
	fi
endef

.PHONY: all setup setup-desktops setup-debian13 test-desktops test-debian13 configure build build-sanitized test configure-release run bench package fuzz clean

all: build

# Installs from Debian's archive only what is missing of the packages named; does
# nothing when all are present (one dpkg query for the lot, so a later make run starts
# at once). A normal user is asked for sudo once, for one shell that updates the lists
# and installs.
define install_missing
	@installed=$$(dpkg-query -W -f='$${Package} $${Status}\n' $(1) 2>/dev/null | \
	    sed -n 's/ install ok installed$$//p'); \
	missing=$$(for p in $(1); do echo "$$installed" | grep -qxF "$$p" || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing:" $$missing; \
	    if [ -n "$(SUDO)" ] && ! command -v $(SUDO) >/dev/null; then \
	        echo "make setup: installing these takes root, and $(SUDO) is not installed." >&2; \
	        echo "Run 'su -c \"make setup\"' once (or install $(SUDO) and add yourself to group sudo), then make again." >&2; \
	        exit 1; \
	    fi; \
	    $(SUDO) sh -c 'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$$@"' \
	        setup $$missing; \
	fi
endef

setup:
	$(call install_missing,$(PACKAGES))

setup-desktops: setup
	$(call install_missing,$(DESKTOP_PACKAGES))

configure: setup
	$(call warn_foreign_tree,$(BUILD))
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	    $(call quote,-DBRINOVA_SIBLING_TESTS=$(CURDIR)/$(SAN_BUILD))

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The window tests once more, in a build compiled wholly under ASan and UBSan; its
# tests join the main build's ctest run with the suffix .asan.
build-sanitized: setup
	$(call warn_foreign_tree,$(SAN_BUILD))
	@[ -f $(SAN_BUILD)/build.ninja ] || cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	    -DBRINOVA_GUI_ONLY=ON -DBRINOVA_SANITIZE=OFF -DBRINOVA_TEST_SUFFIX=.asan \
	    "-DCMAKE_CXX_FLAGS=$(SAN_FLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=$(SAN_FLAGS)"
	ASAN_OPTIONS=detect_leaks=0 cmake --build $(SAN_BUILD) -j $(JOBS)

test: build build-sanitized
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE desktop

# The window-manager table's rows for the desktops' managers (KDE, GNOME, Xfce, weston).
test-desktops: build setup-desktops
	ctest --test-dir $(BUILD) --output-on-failure -L desktop

# make test on Debian 13 from a fresh clone in a minimal Debian 13 tree, kept between
# runs in DEBIAN13_CACHE, and the package built here installed and started there. It
# takes root (debootstrap, namespaces); anyone else is told so and it stops as skipped.
DEBIAN13_CACHE ?= /var/cache/brinova/debian13
AS_ROOT := $(filter 0,$(shell id -u))
test-debian13: $(if $(AS_ROOT),setup-debian13)
	@$(if $(AS_ROOT),/usr/bin/python3 tests/debian13/run.py --cache $(call quote,$(DEBIAN13_CACHE)) --source $(call quote,$(CURDIR)),\
	    echo "test-debian13: skipped: making and entering a Debian 13 tree (debootstrap, unshare, chroot) takes root")

setup-debian13:
	$(call install_missing,debootstrap python3 git)

configure-release: setup
	$(call warn_foreign_tree,$(RELEASE_BUILD))
	@[ -f $(RELEASE_BUILD)/build.ninja ] || cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DBRINOVA_BUILD_TESTS=OFF -DBRINOVA_BUILD_BENCH=ON -DBRINOVA_SANITIZE=OFF

# Builds only the game, optimised, and plays in the per-user play directory, seeded
# once with the shipped levels so records survive rebuilds.
run: configure-release
	cmake --build $(RELEASE_BUILD) --target brinova -j $(JOBS)
	@mkdir -p $(call quote,$(PLAY_DIR))
	@[ -f $(call quote,$(PLAY_DIR)/Levels.txt) ] || cp resources/Levels.txt $(call quote,$(PLAY_DIR)/Levels.txt)
	cd $(call quote,$(PLAY_DIR)) && exec $(call quote,$(CURDIR)/$(RELEASE_BUILD)/brinova)

bench: configure-release
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	@for b in $(RELEASE_BUILD)/bench/*/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; QT_QPA_PLATFORM=offscreen "$$b" || exit 1; done

# Fuzzes the levels-file readers and the record update for FUZZ_SECONDS; inputs that
# crash it land in tests/data/fuzz/crashes, which every test run replays.
FUZZ_SECONDS ?= 300
FUZZ_BUILD   ?= build-fuzz
fuzz: setup
	@[ -f $(FUZZ_BUILD)/build.ninja ] || CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINOVA_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target levels_fuzzer -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/corpus tests/data/fuzz/crashes
	$(FUZZ_BUILD)/tests/fuzz/levels_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	    -artifact_prefix=tests/data/fuzz/crashes/ $(FUZZ_BUILD)/corpus tests/data/fuzz/corpus

# A Debian package of the optimised build, dependencies worked out from the binary.
package: configure-release
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	cd $(RELEASE_BUILD) && cpack

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD)
