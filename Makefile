# The two entry points: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: deps build run test test-host test-page test-e2e bench fuzz clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)/keldrane

test: build
	@bash scripts/test.sh $(BUILD)

# Loads generated folders of three sizes in the real window and prints where the time goes.
bench: build
	@cd bench && KELDRANE_BINARY="$(CURDIR)/$(BUILD)/keldrane" node run.mjs $(BENCH_ARGS)

# Runs every fuzz target for FUZZ_SECONDS with clang's libFuzzer (installed on first use), in a
# build of its own; failing inputs are kept in fuzz/corpus/<target>/, which `make test` replays.
fuzz:
	@bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) frontend/dist
