# The newcomer's commands: make run, make test (and make bench).
PACKAGES := cmake ninja-build g++ make pkg-config qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev \
            xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core

BUILD       ?= build
BENCH_BUILD ?= build-release
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
PLAY_DIR    ?= $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)/brinova
SUDO        := $(if $(filter 0,$(shell id -u)),,sudo)

.PHONY: all setup configure build test run bench clean

all: build

# Installs from Debian's archive only what is missing; does nothing when all is present.
setup:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing: $$missing"; \
	    $(SUDO) apt-get update && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

configure: setup
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Plays in the per-user play directory, seeded once with the shipped levels so
# records survive rebuilds.
run: build
	@mkdir -p "$(PLAY_DIR)"
	@[ -f "$(PLAY_DIR)/Levels.txt" ] || cp resources/Levels.txt "$(PLAY_DIR)/Levels.txt"
	cd "$(PLAY_DIR)" && exec "$(CURDIR)/$(BUILD)/brinova"

bench: setup
	@[ -f $(BENCH_BUILD)/build.ninja ] || cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DBRINOVA_BUILD_TESTS=OFF -DBRINOVA_BUILD_BENCH=ON -DBRINOVA_SANITIZE=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/*/bench_*; do [ -x "$$b" ] && QT_QPA_PLATFORM=offscreen "$$b" || exit 1; done

clean:
	rm -rf $(BUILD) $(BENCH_BUILD)
