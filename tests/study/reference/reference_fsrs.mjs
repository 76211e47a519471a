// Runs review histories through ts-fsrs (no fuzz, no learning steps within a
// day) and prints the card after each review, for the study tests to compare
// zr's scheduler against.
//
// Standard input: {"retention": 0.9, "histories": [[{"time": "2027-01-05T09:30:00Z", "grade": 3}, ...], ...]}
// Standard output: {"version": "...", "weights": [...], "histories": [[{"due": "...", "stability": S,
//   "difficulty": D, "reps": N, "lapses": N}, ...], ...]}
import { readFileSync } from 'node:fs';
import { createEmptyCard, fsrs, generatorParameters } from 'ts-fsrs';

const input = JSON.parse(readFileSync(0, 'utf8'));
const params = generatorParameters({
  enable_fuzz: false,
  enable_short_term: false,
  request_retention: input.retention ?? 0.9,
});
const scheduler = fsrs(params);
const version = JSON.parse(readFileSync(new URL('./node_modules/ts-fsrs/package.json', import.meta.url), 'utf8')).version;

const histories = input.histories.map((reviews) => {
  let card = createEmptyCard(new Date(reviews.length ? reviews[0].time : 0));
  return reviews.map(({ time, grade }) => {
    card = scheduler.next(card, new Date(time), grade).card;
    return {
      due: card.due.toISOString(),
      stability: card.stability,
      difficulty: card.difficulty,
      reps: card.reps,
      lapses: card.lapses,
    };
  });
});
process.stdout.write(JSON.stringify({ version, weights: Array.from(params.w), histories }) + '\n');
